// The one loop of every billing-file critique. The engine owns what all kinds share: the
// marker removed first, the file opened and read line by line, the progress (caption, maximum,
// advance, Cancel), the error window's steps with the line and the field label put into the
// error context only when a step fails, the rows of Ocorrencia with the run of clean items
// pending among them, and the end (the counts against the header, the marker of a clean file,
// the notes or bills marked as sent after a generation, the three outcome messages, a
// generated file with findings deleted, the rows confirmed). A kind (`EspecieCritica`) gives
// its extension, its header checks with how a refusal ends, its records' cutting and ordered
// rule tables, its end-of-item and end-of-file checks, how its runs are numbered and the counts
// of its message.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/CabecalhoLido.h"
#include "program/arquivos/Geracao.h"
#include "program/core/LeituraSMH.h"
#include "program/core/ResultadoCritica.h"
#include "program/core/TrataErro.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>

namespace zub {

class Progresso;

// The text of a finding: a literal, or the text a function gives (a text shared with an entry
// form).
struct TextoRegra {
    QStringView literal;
    QString (*funcao)() = nullptr;
    template <qsizetype N> constexpr TextoRegra(const char16_t (&t)[N]) : literal(t, N - 1) {}
    constexpr TextoRegra(QString (*f)()) : funcao(f) {}
    QString texto() const { return funcao ? funcao() : QString::fromRawData(literal.data(), literal.size()); }
};

// A rule without a part of the record in its text.
struct SemValor {};

// One finding rule of a record, every kind's: the text of its row and the test over what the
// kind hands its table (the cut record, the kind's running state); true: the record fails. A
// text with a %1 takes the part of the record `valor` gives ("Matrícula %1 inválida."). A
// table is an ordered tuple of rules whose order is the order of the rows written; a test may
// note what it saw (a sequence, a cached answer) for the rules after it.
template <class F, class V = SemValor> struct Regra {
    TextoRegra texto;
    F falha;
    V valor = {};

    template <class... A> QString textoDe(A&... a) const {
        if constexpr (std::is_same_v<V, SemValor>)
            return texto.texto();
        else
            return texto.texto().arg(valor(a...));
    }
};
template <qsizetype N, class F> Regra(const char16_t (&)[N], F) -> Regra<F>;
template <class F> Regra(QString (*)(), F) -> Regra<F>;
template <qsizetype N, class F, class V> Regra(const char16_t (&)[N], F, V) -> Regra<F, V>;

// Runs a rule table over `a...` in its order, each failing rule's text given to `grava`; true
// when one failed. The tuple is folded at compile time: each test is called in place.
template <class Tabela, class Grava, class... A>
bool AplicaRegras(const Tabela& tabela, Grava&& grava, A&... a) {
    bool houve = false;
    std::apply(
        [&](const auto&... regra) {
            ((regra.falha(a...) ? (grava(regra.textoDe(a...)), houve = true) : false), ...);
        },
        tabela);
    return houve;
}

// How a refusal of the header ends the run.
enum class FormaRecusa {
    // Outcome 3 with the refusal's text as the message, no row; a generated file is deleted.
    Resultado3,
    // The text as the run's one row (no record type), outcome 2, the run ending as cancelled.
    LinhaCancela,
    // The text as the run's one row with the kind's record type, the progress window hidden,
    // outcome 2 with the message of a file with inconsistencies.
    LinhaResultado2,
};

// A refusal of the header: its text and how it ends the run.
struct RecusaCritica {
    QString texto;
    FormaRecusa forma = FormaRecusa::Resultado3;
    // Also closes the generation window.
    bool fecharJanela = false;
    // A message box shown after the refusal (empty: none).
    QString aviso = {};
};

// A header check of a kind's table: the refusal when `falha` holds.
template <class E> struct RegraCabecalho {
    QString texto;
    FormaRecusa forma;
    bool (*falha)(const E&) = nullptr;
    bool fecharJanela = false;
    QString aviso = {};
};

// The first refusal of a header table, in its order.
template <class E>
std::optional<RecusaCritica> PrimeiraRecusa(std::span<const RegraCabecalho<E>> regras, const E& e) {
    for (const RegraCabecalho<E>& r : regras)
        if (r.falha(e))
            return RecusaCritica{r.texto, r.forma, r.fecharJanela, r.aviso};
    return std::nullopt;
}

// Where a row goes: its record type and sheet (the bill files' rows carry both), its note,
// its line's reference.
struct OndeOcorrencia {
    std::optional<int> tr;
    std::optional<qint64> folha, nota, notaFinal, referencia;
};

// The reading and progress habits of a kind, as its users have always seen them.
struct ProtocoloCritica {
    // The progress maximum is set even for an empty file (else only for a file with bytes).
    bool maximoSempre = true;
    // A file without a header raises 62 in the error window (else the header is empty).
    bool cabecalhoObrigatorio = false;
    // The reader is asked whether a line is left before each line and after each designativo:
    // a designativo on the last line is not taken.
    bool fimPerguntado = false;
    // An empty first record is taken as a designativo of one blank.
    bool primeiraVaziaEmBranco = false;
    // Every line read counts, an empty one too: the window is repainted on each and the
    // progress refreshed every 20 lines; a missing header advances nothing.
    bool leituraContada = false;
    // The lines are kept in a buffer of the engine (the last one stays in the error context
    // at the end of the file); else read in place.
    bool linhaGuardada = false;
    // A file with findings made by a generation is deleted.
    bool apagaComAchados = true;
    // Cancel is looked at once more when the progress reaches its end.
    bool cancelaNoFim = false;
    // The end-of-file rows (the counts against the header) are written before the progress
    // reaches its end (so a Cancel there keeps them); else after.
    bool contagensAntesDoFimDoProgresso = false;
    // The database's open queries are closed when the run stops early.
    bool fechaConsultasAoParar = true;
    // A failing step puts the line under examination into the error context (the field label
    // always).
    bool linhaNoContexto = true;
    // The writing of a row is a step with that context too.
    bool ocorrenciaComContexto = false;
};

class MotorCritica;

// A kind of billing file as the engine critiques it. One object serves one run (it keeps the
// run's state).
class EspecieCritica {
public:
    virtual ~EspecieCritica() = default;
    // The extension whose marker the run removes and leaves ("025").
    virtual QString tipo() const = 0;
    // The record type of the rows' run (Ocorrencia.TR).
    virtual int tr() const = 0;
    virtual ProtocoloCritica protocolo() const { return {}; }
    // The file name the rows carry.
    virtual QString arquivoDasOcorrencias(const QString& caminho) const = 0;

    // Before the marker is removed: the settings of the run, read once.
    virtual void inicia(MotorCritica&) {}
    // After the header line was read, before it is cut: what the run loads once (lists, tables).
    virtual void carrega(MotorCritica&) {}
    // Cuts the header (inside a step; name the field in m.rotulo()).
    virtual void cortaCabecalho(MotorCritica& m, QByteArrayView linha, CabecalhoLido& c);
    // The header's checks in their order: the first refusal, if any.
    virtual std::optional<RecusaCritica> confereCabecalho(MotorCritica& m, const CabecalhoLido& c) = 0;

    // Whether the record just read begins an item or a group (a designativo); anything else is
    // one of its lines.
    virtual bool ehDesignativo(QByteArrayView linha) = 0;
    virtual void designativo(MotorCritica& m, QByteArrayView linha) = 0;
    virtual void linha(MotorCritica& m, QByteArrayView linha) = 0;
    // A group's lines ended (at the next designativo or the end of the file).
    virtual void fimGrupo(MotorCritica&) {}
    // Whether the designativo `proximo` continues the item of the group that ended.
    virtual bool mesmoItem(QByteArrayView /*proximo*/) { return false; }
    // The item ended: its checks and its place in the runs of clean items.
    virtual void fimItem(MotorCritica& m) = 0;
    // The end of the file: the counts against the header.
    virtual void fimArquivo(MotorCritica& m, const CabecalhoLido& c) = 0;
    // After a clean generation: marks the items written as sent (in steps, filling
    // r.enviadas/r.naoMarcadas) and returns the counts of the message.
    virtual QString marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) = 0;
};

// The sink of findings: each row at `onde`, after closing the pending run of clean items when
// `fechaFaixa` says so.
class AchadosCritica {
public:
    explicit AchadosCritica(MotorCritica& m) : m_motor(m) {}
    OndeOcorrencia onde;
    bool fechaFaixa = true;
    // Whether a row was written since the last `novoItem()`.
    bool houve = false;
    void novoItem() { houve = false; }
    void falha(const QString& texto);
    // The sink of AplicaRegras.
    void operator()(const QString& texto) { falha(texto); }

private:
    MotorCritica& m_motor;
};

// The pending run of clean items ("00012" to "00015"), closed into a row "Fechada."/"Fechadas."
struct FaixaLimpa {
    QString inicio, fim;
    // The record type of the closing row (bills), none for notes.
    std::optional<int> tr;
};

class MotorCritica {
public:
    MotorCritica(EspecieCritica& especie, QString caminho, bool geracao);
    MotorCritica(const MotorCritica&) = delete;
    MotorCritica& operator=(const MotorCritica&) = delete;

    // Runs the critique and returns its result.
    ResultadoCritica executa();
    // For the tests: called in a clean generation after the records are marked sent and
    // committed, before the marker is written (where a kill must leave no marker).
    static std::function<void()>& AntesDoMarcador();

    // ---- for the kinds ----
    bool geracao() const { return m_geracao; }
    const QString& caminho() const { return m_caminho; }
    const QDate& hoje() const { return m_hoje; }
    Progresso& progresso() { return m_progresso; }
    GravaOcorrencias& ocorrencias() { return *m_rows; }
    AchadosCritica& achados() { return m_achados; }
    FaixaLimpa& faixa() { return m_faixa; }
    // The label of the field being cut, shown when a step fails ("QuantLanc 5,2").
    const char*& rotulo() { return m_rotulo; }
    // Whether no row but closed runs was written (the file is clean so far).
    bool limpo() const { return m_limpo; }
    void marcaAchado() { m_limpo = false; }

    // One step through the error window ("Repetir" runs it again; giving up ends the run
    // without an outcome). The field's label (and the line, where the kind says so) go into
    // the error context only when it fails; the label is emptied after it.
    template <class F> void passo(F&& f) {
        if (!Tenta(m_rotina, f, [this](const Erro&) { return contexto(); }))
            throw trabalho::Abandono{};
        m_rotulo = "";
    }
    // The same for a step with no error context of its own (the label is left as it is).
    template <class F> void passoSimples(F&& f) { trabalho::Passo(m_rotina, std::forward<F>(f)); }

    // Writes a row at `onde`, closing the pending run first when `fechaFaixa`.
    void grava(const OndeOcorrencia& onde, const QString& texto, bool fechaFaixa);
    // Closes the pending run of clean items into its row.
    void fechaFaixa();
    // The usual place of a clean item in the runs: it continues the run when its number is
    // the one after the run's last (`seguinte`), else the run is closed and a new one begins;
    // an item with findings closes the run.
    void poeNaFaixa(bool comAchados, const QString& numero, QString (*seguinte)(const QString&));

private:
    bool contexto();
    void fechaFaixaSemPasso();
    // The next line into the engine's line; false at the end of the file.
    bool le();
    void avanca(qsizetype tamanho);
    bool perguntaFim();
    void recusa(const RecusaCritica& r, ResultadoCritica& res);
    void apagaGerado();
    void interrompe();

    EspecieCritica& m_especie;
    const ProtocoloCritica m_prot;
    const QString m_caminho;
    const bool m_geracao;
    const QString m_rotina;
    QDate m_hoje;
    Progresso& m_progresso;
    std::optional<LeituraSMH> m_arquivo;
    std::optional<GravaOcorrencias> m_rows;
    AchadosCritica m_achados;
    FaixaLimpa m_faixa;
    const char* m_rotulo = "";
    // The line under examination: a view into the reader's block or into m_guardada.
    QByteArrayView m_linha;
    QByteArray m_guardada, m_leitura;
    qint64 m_lidas = 0;
    bool m_limpo = true;
};

} // namespace zub
