// What the three note kinds' jobs share: the generation window's choices (the notes of the
// list, the month, the year, the file name), the writer that turns the marked notes into a
// billing file (counting query, the two refusals, the header, the designativo and lines of
// each note, progress and cancel), and the complementary-care and emergency-care kinds of the
// critique engine (MotorCritica.h), of which each gives its own fields and rule tables.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/CabecalhoLido.h"
#include "program/arquivos/Geracao.h"
#include "program/arquivos/MensagensCritica.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/LayoutSMH.h"
#include "program/core/ResultadoCritica.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Carimbo.h"
#include "program/core/progresso/Progresso.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

namespace zub {

class Linha;

// One note of the window's list: its number as the list shows it ("007", "00012"), its Lote
// (the item's tag) and whether it is marked.
struct ItemDisco {
    QString numero;
    qint64 lote = 0;
    bool marcado = false;
};

// A note kind's job: the generation's fields (TrabalhoDisco; carimbosEscritos by Lote) and the
// notes of the window's list.
class DiscoNota : public TrabalhoDisco {
public:
    QList<ItemDisco> itens;
};

// Marks as sent the notes of kind `tr` that the writer put in the file (`escritas`: Lote and
// the stamp read with its rows), those still holding that stamp; returns the numbers of the
// marked items of `itens` that stay unsent (and those marked in `enviadas`, when given).
QStringList MarcaNotasEnviadas(int tr, const QList<ItemDisco>& itens, const QHash<qint64, Carimbo>& escritas,
                               QStringList* enviadas = nullptr);

// ---- the writer ----

// One note as the writer gathers it from its lines.
struct NotaEscrita {
    QList<QByteArray> linhas;
    double valorTotal = 0;
    double valorMatMed = 0;
    // Distinct beneficiary numbers among the lines.
    QList<qint64> matriculas;
    // The note's change stamp, read with its lines.
    Carimbo carimbo;
};

// What a kind's writer gives the shared one. The two statements are fixed texts of the kind:
// `sqlContagem` takes the month, the year and the numbers (a JSON array) and yields Numero and
// QuantLanc ordered by Numero; `sqlLinhas` takes the Lote values (a JSON array) and yields,
// ordered by Lote and Sequencia, the note's Lote as column 0, its ValorTotal and ValorMatMed as
// columns 1 and 2, then whatever `linha` reads. The notes drive that join (NotaDes CROSS JOIN
// the line table): each note's row is found once, not once for each of its lines, and the
// order asked for is the order the key walk gives, without a sort.
struct ModeloEscrita {
    // `sqlLinhas` also yields the note's stamp as column CtrDatAlt, read with the rows written.
    QString sqlContagem;
    QString sqlLinhas;
    int larguraNome = smh::Cabecalho::NomePrestNota.largura;
    // The title of the two refusal boxes (empty: none).
    QString tituloAviso;
    // Appends one line record to the note.
    void (*linha)(const Linha& l, NotaEscrita& nota) = nullptr;
    // The designativo of a note (the window's choices, the item, the gathered lines).
    QByteArray (*designativo)(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& nota) = nullptr;
    // The kind's extension ("025"), whose marker the run removes.
    QString tipo;
};

// The start of a line record: its sequence (column 3, two digits) and beneficiary number
// (column 4, thirteen digits); returns the number.
qint64 PoeSequenciaMatricula(QByteArray& registro, const Linha& l);
// The end of a designativo: the window's month and two-digit year, then the note's number in
// `largura` digits.
void PoePeriodoNumero(QByteArray& designativo, const DiscoNota& d, const ItemDisco& it, int largura);

// Writes the file at `caminho` from the marked notes; true when it is complete.
bool EscreveNotas(DiscoNota& d, const ModeloEscrita& m, const QString& caminho);

// The marked notes' numbers or Lote values as a JSON array for json_each (one bound
// parameter, however many notes).
QString ListaJson(const QList<qint64>& valores);
// The amount in whole cents, rounded to the cent.
qint64 EmCentavos(double reais);
// The file-name part of a path: the text after its last "\" or "/" (the whole text without
// either), trimmed.
QString NomeDoArquivo(const QString& caminho);

// ---- the critique of the .035 and .055 files ----

// A designativo as cut by its kind.
struct DesignativoLido {
    QByteArray zeros, tr;
    qint64 quantLanc = 0;
    QString cgcCpf;        // the text of its numeric value (.035)
    QByteArray cgcCpfLido; // the field cgcCpf was made from
    bool temCgcCpfLido = false;
    QByteArray codigoPrest;                 // (.055)
    qint64 valorTotal = 0, valorMatMed = 0; // cents
    QString tipoPrest;
    int mes = 0; // 0 when the month characters are not a month
    int anoCompleto = 0;
    QString periodo;   // the two month characters and the four-digit year
    QByteArray numero; // as read
};

// A line record as cut by its kind (views into the line).
struct LinhaLida {
    int seq = 0;
    QByteArrayView matricula, tipoSolic, codigoSolic, codigoAtend, nome;
    qint64 dia = 0, quantidade = 0, valorMatMed = 0;
};
// The fields in which two cuts of the line `linha` differ (a view differs when it does not cover
// the same bytes of the line), each with both values; empty when they agree.
QStringList CamposDiferentes(QByteArrayView linha, const LinhaLida& a, const LinhaLida& b);

// The running state of one note that the kinds' checks see and change.
struct NotaCriticada {
    DesignativoLido des;
    qint64 numeroNota = 0; // the value of des.numero
    int ultimaSeq = 0;     // last accepted sequence
    int diasNoMes = 0;     // of the period (0 when the period is not a month)
    qint64 linhasEsperadas = 0;
    qint64 matMedEsperado = 0; // (.055)
    bool linhaMatMed = false;  // (.035)
};

// The run's settings and mode.
struct ContextoCritica {
    bool geracao = false;
    int validade = 0;
    QString listaMatMed;
    QDate hoje;
    QString cgcCabecalho;
    // ValidaTipo(record type, document, provider type), answered once per pair in a run.
    std::function<bool(const QString& documento, const QString& tipoPrest)> tipoValido;
    // Whether a code is in the material-and-medicine list (CodigoNaLista), remembered per code.
    bool naLista(QByteArrayView codigo) const {
        // A code of the files' width, the same as the line before: the same answer.
        if (m_temUltimo && codigo.size() == 8 && m_ultimoCodigo.size() == 8) {
            quint64 a, b;
            std::memcpy(&a, codigo.data(), 8);
            std::memcpy(&b, m_ultimoCodigo.constData(), 8);
            if (a == b)
                return m_ultimoNaLista;
        }
        return naListaGeral(codigo);
    }

private:
    bool naListaGeral(QByteArrayView codigo) const;
    bool procuraNaLista(QByteArrayView codigo) const;
    mutable QHash<qint64, bool> m_listaMatMed;
    mutable QByteArray m_ultimoCodigo;
    mutable bool m_ultimoNaLista = false;
    mutable bool m_temUltimo = false;
};

// What the rules of a note kind see: the run's settings, the note under examination with the
// line just cut, and what the engine worked out for them.
struct EstadoNota {
    ContextoCritica ctx;
    // The record type the designativo must carry ("35").
    QByteArray trEsperado;
    NotaCriticada n;
    LinhaLida l;
    // The designativo's period and number were already seen in this file.
    bool repetida = false;
    // The designativo's period is not a month (QDate(ano, mes, 13) is invalid), or is one past
    // its validity (PeriodoVencido).
    bool periodoInvalido = false, periodoVencido = false;
    // The line's sequence follows the last accepted one.
    bool seqAceita = false;
    // The line's fee code is in the material-and-medicine list.
    bool naLista = false;
};

// The header as a note kind's refusals see it.
struct CabecalhoNota {
    CabecalhoLido c;
    bool cgcValido = false;
};

// What a note kind's rules share: the fields every kind cuts in the same place and the
// defaults of the quick cut and of what a line changes. A note kind's rules (RegrasAtendimento,
// RegrasPronto) derive from it and give EspecieNotas, in their order: `tr`; `cabecalho()`, the
// header's refusals, the first failing one ending the run; `cortaDesignativo()` and
// `designativo()`, its rule table applied; `cortaLinha()`, `cortaLinhaComum()`, `linha()` (its
// table) and `depoisDaLinha()`, what the line changes in the note; `fimNota()` (its table);
// `contagens()`, the counts written in the generation message ("0003 notas e 00012
// lançamentos."). The cutting functions name the field being cut in `rotulo` and raise 13 on a
// field that does not convert; the rules only test.
struct RegrasNotaArquivo {
    // The quick cut of a line of the usual shape: when every number field the kind cuts is all
    // digits, the line cut into `l` exactly as cortaLinha() cuts it, and true; for any other
    // line false, and the line is cut by cortaLinha() in a step. Either way every rule of the
    // line's table then runs on it: a line's rows and state never depend on its cut.
    static bool cortaLinhaComum(QByteArrayView /*linha*/, LinhaLida& /*l*/) { return false; }
    static void depoisDaLinha(EstadoNota&) {}

protected:
    // Cuts the designativo's zeros (1,2) and record type (3,2).
    static void cortaZerosTR(QByteArrayView linha, DesignativoLido& d, const char*& rotulo);
    // Cuts a line's sequence (1,2) and beneficiary number (3,13).
    static void cortaSeqMatricula(QByteArrayView linha, LinhaLida& l, const char*& rotulo);
    // For the quick cut (cortaLinhaComum): a line whose first `digitos` bytes are all digits,
    // `l` emptied and its sequence and beneficiary number cut; false for any other line.
    // (Defined in LinhaDeDigitos.h, inline in the kinds' quick cuts.)
    static inline bool cortaDigitos(QByteArrayView linha, int digitos, LinhaLida& l);
};

// The rules the note kinds share, each in the place its kind's table puts it.
namespace regras_nota {
bool ZerosInvalidos(const EstadoNota& e);
bool TRInvalido(const EstadoNota& e);
bool TipoPrestInvalido(const EstadoNota& e);
bool ValorTotalInvalido(const EstadoNota& e);
bool PeriodoInvalido(const EstadoNota& e);
bool PeriodoVencidoNota(const EstadoNota& e);
bool NumeroInvalido(const EstadoNota& e);
bool NumeroRepetido(const EstadoNota& e);
bool ReferenciaInvalida(const EstadoNota& e);
bool MatriculaInvalida(const EstadoNota& e);
bool DiaInvalido(const EstadoNota& e);
bool CodigoInvalido(const EstadoNota& e);
bool QuantidadeInvalida(const EstadoNota& e);
bool NomeEmBranco(const EstadoNota& e);
bool LancamentosIncorretos(const EstadoNota& e);
// The header's.
bool SistemaInvalido(const CabecalhoNota& c);
bool DocumentoInvalido(const CabecalhoNota& c);
bool SemNotas(const CabecalhoNota& c);
bool SemLancamentos(const CabecalhoNota& c);
} // namespace regras_nota

// The critique of a .035 or .055 file on the engine: each note is a designativo and its
// lines. What every note kind does alike is here; the kind's rules `R` (EspecieNotas) say what
// is cut and checked, and in which order.
class EspecieNotasComum : public EspecieCritica {
public:
    QString tipo() const override;
    int tr() const override { return m_tr; }
    ProtocoloCritica protocolo() const override;
    QString arquivoDasOcorrencias(const QString&) const override { return m_disco.NomArq; }
    void inicia(MotorCritica& m) override;
    std::optional<RecusaCritica> confereCabecalho(MotorCritica&, const CabecalhoLido& c) override;
    bool ehDesignativo(QByteArrayView linha) override;
    void fimArquivo(MotorCritica& m, const CabecalhoLido& c) override;
    QString marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) override;

protected:
    EspecieNotasComum(const DiscoNota& d, int tr, std::span<const RegraCabecalho<CabecalhoNota>> cabecalho,
                      QString (*contagens)(qint64 notas, qint64 lancamentos));

    // After the designativo was cut (in the step that cut it): its number.
    void numeroDaNota(MotorCritica& m);
    // Before the designativo's table: the note's rows and what the engine works out for the
    // rules (a repeated note, the period); returns the sink of the note's rows.
    AchadosCritica& abreNota(MotorCritica& m);
    // After the designativo's table: the note's counts begin.
    void comecaNota();
    // Before the line's table (the line cut into m_estado.l): its reference and answers.
    void abreLinha(MotorCritica& m);
    // After the line's table: its sequence noted when accepted.
    void aceitaSequencia();
    // After what the line changed in the note: the line counted.
    void contaLinha();
    // The note's end after its table: its place in the runs of clean notes.
    void fechaNota(MotorCritica& m);

    EstadoNota m_estado;

private:
    // What the designativo's period gives the rules and the lines (the notes of a file mostly
    // share it, and the answers of the period before are kept).
    void periodo();
    bool procuraTipo(MotorCritica& m, const QString& documento, const QString& tipoPrest);
    // Whether the note's period and number were already seen in this file.
    bool jaVista(const DesignativoLido& d);

    const DiscoNota& m_disco;
    const int m_tr;
    const std::span<const RegraCabecalho<CabecalhoNota>> m_cabecalho;
    QString (*const m_contagens)(qint64, qint64);
    QHash<QString, bool> m_tipos;
    QString m_ultimoDocumento, m_ultimoTipo;
    bool m_ultimoTipoOk = false, m_temUltimoTipo = false;
    QSet<qint64> m_vistasNumero;
    QSet<QString> m_vistasTexto;
    qint64 m_notas = 0, m_lancamentos = 0;
    bool m_comecou = false;
    bool m_temPeriodo = false, m_periodoInvalido = false, m_periodoVencido = false;
    int m_mes = 0, m_ano = 0, m_diasNoMes = 0;
};

template <class R> class EspecieNotas final : public EspecieNotasComum {
public:
    // `leituraRapida`: the usual line cut by the kind's quick cut (else every line by
    // cortaLinha; the rows are the same either way).
    EspecieNotas(const DiscoNota& d, const R& r, bool leituraRapida)
        : EspecieNotasComum(d, R::tr, r.cabecalho(), &R::contagens), m_r(r), m_leituraRapida(leituraRapida) {}

    void designativo(MotorCritica& m, QByteArrayView linha) override {
        m.passo([&] {
            // Every field is cut anew over the note before's, whose storage the texts reuse.
            m_r.cortaDesignativo(linha, m_estado.n.des, m.rotulo());
            numeroDaNota(m);
        });
        m_r.designativo(m_estado, abreNota(m));
        comecaNota();
    }

    void linha(MotorCritica& m, QByteArrayView linha) override {
        EstadoNota& e = m_estado;
        // Cut (the usual line by the kind's quick cut, any other field by field in a step), then
        // every rule of the line's table.
        if (!(m_leituraRapida && m_r.cortaLinhaComum(linha, e.l)))
            m.passo([&] {
                e.l = LinhaLida{};
                m_r.cortaLinha(linha, e.l, m.rotulo());
            });
        abreLinha(m);
        m_r.linha(e, m.achados());
        aceitaSequencia();
        m_r.depoisDaLinha(e);
        contaLinha();
    }

    void fimItem(MotorCritica& m) override {
        AchadosCritica& a = m.achados();
        a.onde.referencia.reset();
        m_r.fimNota(m_estado, a);
        fechaNota(m);
    }

private:
    const R& m_r;
    const bool m_leituraRapida;
};

// Runs the critique of the file at `caminho` with the kind's rules `r`, after the generation
// of job `d` (its notes written, with their stamps) or on its own, and returns its result.
template <class R>
ResultadoCritica CriticaNotas(const DiscoNota& d, const R& r, const QString& caminho, bool geracao,
                              bool leituraRapida = true) {
    EspecieNotas<R> especie(d, r, leituraRapida);
    return MotorCritica(especie, caminho, geracao).executa();
}

// A note kind whose critique is CriticaNotas with the rules `R` (.035, .055).
template <class R> class DiscoNotaComRegras : public DiscoNota {
public:
    using Regras = R;
    ResultadoCritica critica(const QString& caminho, bool geracao) override {
        return CriticaNotas(*this, R{}, caminho, geracao, leituraRapida);
    }
    // Whether the critique cuts the usual line by the kind's quick cut; turned off only to
    // compare the two cuts of the same file.
    bool leituraRapida = true;
};

// The check of a line's sequence: between 1 and 20 and following the last accepted one
// (exactly the next after a generation, greater when only validating).
inline bool SequenciaAceita(int seq, int ultima, bool geracao) {
    if (seq < 1 || seq > 20)
        return false;
    return geracao ? seq == ultima + 1 : seq > ultima;
}
// Whether the period is past its validity: the span from the first day of its month to the
// last day of the month before today's, in 365-day years, beyond `validade`.
bool PeriodoVencido(int mes, int ano, const QDate& hoje, int validade);
// A field of digits (blanks around allowed) whose value is not 0.
bool NumeroNaoNulo(QByteArrayView campo);
// ConfereDigitoMod11(codigo, true) on the bytes of a field.
bool CodigoMod11(QByteArrayView campo);
// The period of a designativo from its four characters (month, two-digit year): the month
// (0 when it is not one), the four-digit year (CompletaAno; 13 when not a number) and the text.
void CortaPeriodo(QByteArrayView campo, DesignativoLido& d);
// The provider type of a designativo as its text (QString::fromLatin1 of the field).
void CortaTipoPrest(QByteArrayView campo, DesignativoLido& d);
// The document of a designativo as the text of its number (TextoDoNumero of the field).
void CortaCgcCpf(QByteArrayView campo, DesignativoLido& d);

} // namespace zub

namespace zub {

// What the generation window loads: the years with stored notes of record type `tr`
// ("2025", "2026", ascending) and the notes of one month of one year, in the order the
// database gives them (the file keeps that order), numbered with `digitos` digits.
QStringList AnosComNotas(int tr);
QList<ItemDisco> NotasDoMes(int tr, int ano, int mes, int digitos = 3);

} // namespace zub
