// The bill critique as a kind of the critique engine: the header, the designativos of bills
// and sheets, the lines of each group, the counts and sums compared at the end of each group,
// bill and file, and the bills marked as sent after a clean generation.
#include "program/billfiles/CamposConta.h"
#include "program/billfiles/ConsultasCritica.h"
#include "program/billfiles/CorteLinhaConta.h"
#include "program/billfiles/DiscoConta.h"

#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/Geracao.h"
#include "program/arquivos/MensagensCritica.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace zub {

using campos_conta::DataDiaMes;
using campos_conta::Eh;
using campos_conta::Igual;

namespace {

std::string_view Vista(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

bool Brancos(QByteArrayView v, qsizetype n) {
    return v.size() == n && campos_conta::SoEspacos(v);
}

// A kept copy of a field, its bytes written over the ones before (no new buffer while the
// copy is not shared and has the room).
void Copia(QByteArray& destino, QByteArrayView origem) {
    destino.resize(origem.size());
    if (!origem.isEmpty())
        std::memcpy(destino.data(), origem.data(), size_t(origem.size()));
}

// The numeric value of the leading characters (Val); 0 when there is none.
qint64 ValorDe(QByteArrayView v) {
    // The common cases read at once: two digits, an amount, a field of zeros, a blank field.
    if (v.size() == 2 && campos_conta::Digito(v[0]) && campos_conta::Digito(v[1]))
        return campos_conta::DoisDigitos(v.data());
    if (const auto r = campos_conta::DigitosEntreEspacos(v))
        return *r;
    return qint64(std::trunc(comum::Val(Vista(v))));
}

// An amount in cents: the text "0" followed by the field; blanks around are allowed, anything
// else than digits raises 13.
qint64 Quantia(QByteArrayView v) {
    // The common field: digits only, no blanks around.
    if (const auto d = campos_conta::SoDigitosValor(v))
        return *d;
    qint64 r = 0;
    for (const char c : SemEspacos(v)) {
        if (c < '0' || c > '9' || r > (qint64(1) << 58))
            LancaErro(erros::TipoIncompativel, QString::fromLatin1(v.data(), v.size()));
        r = r * 10 + (c - '0');
    }
    return r;
}

// Whether a field holds only blanks: plain spaces compared eight at a time, anything else as
// CampoEmBranco sees it.
bool EmBranco(QByteArrayView v) {
    return campos_conta::SoEspacos(v) || CampoEmBranco(v);
}

// A field of zeros and blanks only, whose numeric value is 0.
bool ZerosOuBrancos(QByteArrayView v) {
    return campos_conta::SoZerosOuEspacos(v);
}

// A whole number field read strictly (InteiroEstrito), two digits at once.
qint64 Inteiro2(QByteArrayView v) {
    if (v.size() == 2 && v.at(0) >= '0' && v.at(0) <= '9' && v.at(1) >= '0' && v.at(1) <= '9')
        return (v.at(0) - '0') * 10 + (v.at(1) - '0');
    return InteiroEstrito(v);
}

bool SoDigitos(QByteArrayView v) {
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The provider document rule: the numeric value zero-filled to 14 digits or, when shorter, to
// 11, accepted by ValidaCPFCGC.
bool DocumentoValido(qint64 valor) {
    if (valor <= 0)
        return false;
    const QString texto = QString::number(valor);
    QString quatorze = CompletaZeros(texto, 14);
    if (ValidaCPFCGC(quatorze))
        return true;
    if (texto.size() < 14) {
        QString onze = CompletaZeros(texto, 11);
        return ValidaCPFCGC(onze);
    }
    return false;
}

// Answers of a check kept by a key (a number, or the bytes of a field of up to eight bytes).
class Memoria {
public:
    template <class F> bool pergunta(quint64 chave, F&& calcula) {
        if (m_ultimas > 0 && chave == m_chave[0])
            return m_resposta[0];
        // Two keys taking turns: the one before the last.
        if (m_ultimas > 1 && chave == m_chave[1]) {
            std::swap(m_chave[0], m_chave[1]);
            std::swap(m_resposta[0], m_resposta[1]);
            return m_resposta[0];
        }
        auto it = m_respostas.constFind(chave);
        if (it == m_respostas.constEnd())
            it = m_respostas.insert(chave, calcula());
        m_chave[1] = m_chave[0];
        m_resposta[1] = m_resposta[0];
        m_chave[0] = chave;
        m_resposta[0] = *it;
        m_ultimas = std::min(m_ultimas + 1, 2);
        return m_resposta[0];
    }
    // The same keyed by a field of exactly eight bytes; any other field is not kept.
    template <class F> bool perguntaCampo(QByteArrayView campo, F&& calcula) {
        if (campo.size() != 8)
            return calcula();
        quint64 chave;
        std::memcpy(&chave, campo.data(), 8);
        return pergunta(chave, std::forward<F>(calcula));
    }

private:
    QHash<quint64, bool> m_respostas;
    // The last two keys asked and their answers, the last first.
    int m_ultimas = 0;
    quint64 m_chave[2] = {0, 0};
    bool m_resposta[2] = {false, false};
};

// The answer of a check for the field it was last asked for, given again for the same bytes.
class UltimaResposta {
public:
    template <class F> bool pergunta(QByteArrayView campo, F&& calcula) {
        if (!m_tem || !campos_conta::Igual(campo, m_campo)) {
            const bool resposta = calcula();
            Copia(m_campo, campo);
            m_resposta = resposta;
            m_tem = true;
        }
        return m_resposta;
    }

private:
    QByteArray m_campo;
    bool m_resposta = false;
    bool m_tem = false;
};

// A field of up to two characters zero-filled to two (CompletaZeros of its trimmed text).
corte_conta::Indicador Zeros2(QByteArrayView v) {
    using corte_conta::Indicador;
    // Two bytes neither of them blank (nor any other byte up to the space) are the field as it is.
    if (v.size() == 2 && quint8(v[0]) > ' ' && quint8(v[1]) > ' ')
        return Indicador{{v[0], v[1]}};
    const QByteArrayView t = v.trimmed();
    if (t.size() >= 2)
        return Indicador{{t.at(0), t.at(1)}};
    return t.isEmpty() ? Indicador{{'0', '0'}} : Indicador{{'0', t.at(0)}};
}

// The line's day and month as yyyymmdd in the designativo's year; when they are no date there
// (29 February) and the bill's stay crosses New Year, in the end's year; nothing when they are
// a date in neither.
std::optional<int> PeriodoDaLinha(QByteArrayView v, const corte_conta::ContextoLinha& x) {
    const QByteArrayView dia = Fatia(v, smh::LancamentoConta::DiaInicio),
                         mes = Fatia(v, smh::LancamentoConta::MesInicio);
    if (const auto p = campos_conta::DataDiaMes(dia, mes, x.anoInicio))
        return p;
    // Without a start date the line has no period at all.
    if (!x.comInicio || x.anoFim <= x.anoInicio)
        return std::nullopt;
    return campos_conta::DataDiaMes(dia, mes, x.anoFim);
}

} // namespace

// ---- a line's two cuts ----

namespace corte_conta {

namespace {

namespace Lan = smh::LancamentoConta;
namespace Antigo = smh::LancamentoContaAntigo;

// What both cuts make alike of the fields after the amount of a line that is not usual.
void CortaCauda(QByteArrayView v, const ContextoLinha& x, CorteLinha& c) {
    c.antigo = EmBranco(v.size() > Antigo::Filler.inicio - 1 ? v.sliced(Antigo::Filler.inicio - 1)
                                                             : QByteArrayView());
    if (c.antigo) {
        c.brasindice = Fatia(v, Antigo::Brasindice);
        c.unidade = Fatia(v, Antigo::UnidadeMedida);
        c.filler = v.size() > 74 ? v.sliced(v.size() - 74) : v;
    } else {
        c.brasindice = Fatia(v, Lan::Brasindice);
        c.unidade = Fatia(v, Lan::UnidadeMedida);
        c.filler = v.size() > 73 ? v.sliced(v.size() - 73) : v;
    }
    c.cgc = Fatia(v, Lan::CGCCPF);
    c.codigo = Fatia(v, Lan::Codigo);
    c.urgencia = Fatia(v, Lan::Urgencia);
    c.aux = Zeros2(Fatia(v, Lan::Aux));
    c.vias = Zeros2(Fatia(v, Lan::ViasAcesso));
    c.inicioEmBranco = Brancos(Fatia(v, Lan::Espacos), Lan::Espacos.largura);
    c.comUnidade = !CampoEmBranco(c.unidade) && !Eh(c.unidade, "000");
    c.materialBrasindice = x.despesas && Eh(c.codigo, "00000701");
    c.semBrasindice = CampoEmBranco(c.brasindice) || Eh(c.brasindice, "0000000000000");
    c.brasindiceComValor = !ZerosOuBrancos(c.brasindice) && ValorDe(c.brasindice) != 0;
    c.fillerEmBranco = EmBranco(c.filler);
}

} // namespace

void CortaLinha(QByteArrayView v, const ContextoLinha& x, CorteLinha& c, const char*& rotulo) {
    c = CorteLinha{};
    c.v = v;
    rotulo = "Ref 14,2";
    c.ref = int(Inteiro2(Fatia(v, Lan::Ref)));
    rotulo = "TR 16,2";
    c.trLinha = Inteiro2(Fatia(v, Lan::TR));
    rotulo = "Folha 18,2";
    c.folha = int(Inteiro2(Fatia(v, Lan::Folha)));
    rotulo = "Dias 46,2";
    c.dias = Inteiro2(Fatia(v, Lan::Dias));
    rotulo = "OcorrDias 48,5";
    c.ocorr = Quantia(Fatia(v, Lan::OcorrDias));
    rotulo = "Valor 59,11";
    c.valor = ValorDe(Fatia(v, Lan::Valor));
    CortaCauda(v, x, c);
    c.periodo = PeriodoDaLinha(v, x);
}

// The usual line holds digits from its 14th byte to its 69th: each number is its digits, read
// in place. After them it holds blanks only, or zeros up to the 85th byte and blanks after:
// all blanks is the older layout; either way no unit, no Brasíndice code, a blank filler.
bool CortaLinhaComum(QByteArrayView v, const ContextoLinha& x, PeriodoVisto& visto, CorteLinha& c) {
    using campos_conta::DoisDigitos;
    if (!campos_conta::LinhaComum(v))
        return false;
    const char* const p = v.data();
    const auto em = [p](const smh::Campo& f) { return p + f.inicio - 1; };
    const auto campo = [p](const smh::Campo& f) { return QByteArrayView(p + f.inicio - 1, f.largura); };
    static_assert(Lan::OcorrDias.largura == 5 && Lan::Valor.largura == 11);
    static_assert(Lan::Valor.fim() == 69 && Antigo::Filler.inicio == 85 && Lan::UnidadeMedida.fim() == 85);
    static_assert(campos_conta::TamanhoLinhaComum - 74 == Antigo::Filler.inicio + 1);
    c.v = v;
    c.ref = DoisDigitos(em(Lan::Ref));
    c.trLinha = DoisDigitos(em(Lan::TR));
    c.folha = DoisDigitos(em(Lan::Folha));
    c.dias = DoisDigitos(em(Lan::Dias));
    c.ocorr =
        qint64(DoisDigitos(em(Lan::OcorrDias))) * 1000 + campos_conta::TresDigitos(em(Lan::OcorrDias) + 2);
    c.valor = qint64(campos_conta::ValorOitoDigitos(em(Lan::Valor))) * 1000 +
              campos_conta::TresDigitos(em(Lan::Valor) + 8);
    c.cgc = campo(Lan::CGCCPF);
    c.codigo = campo(Lan::Codigo);
    c.urgencia = campo(Lan::Urgencia);
    // Two digits are their own zero-filled indicator.
    c.aux = {{em(Lan::Aux)[0], em(Lan::Aux)[1]}};
    c.vias = {{em(Lan::ViasAcesso)[0], em(Lan::ViasAcesso)[1]}};
    c.antigo = p[Lan::Brasindice.inicio - 1] == ' ';
    if (c.antigo) {
        c.brasindice = campo(Antigo::Brasindice);
        c.unidade = campo(Antigo::UnidadeMedida);
        c.filler = v.sliced(v.size() - 74);
    } else {
        c.brasindice = campo(Lan::Brasindice);
        c.unidade = campo(Lan::UnidadeMedida);
        c.filler = v.sliced(v.size() - 73);
    }
    c.inicioEmBranco = true;
    c.comUnidade = false;
    c.materialBrasindice = x.despesas && Eh(c.codigo, "00000701");
    c.semBrasindice = true;
    c.brasindiceComValor = false;
    c.fillerEmBranco = true;
    // The period in the designativo's year, its answer kept while the lines repeat it; a day
    // that is no date there is read as the general cut reads it.
    const int periodo =
        x.anoInicio * 10000 + DoisDigitos(em(Lan::MesInicio)) * 100 + DoisDigitos(em(Lan::DiaInicio));
    if (periodo != visto.periodo) {
        visto.periodo = periodo;
        visto.existe = campos_conta::DataExiste(x.anoInicio, periodo / 100 % 100, periodo % 100);
    }
    c.periodo = visto.existe ? std::optional<int>(periodo) : PeriodoDaLinha(v, x);
    return true;
}

} // namespace corte_conta

// ---------------------------------------------------------------------------------------
// The run: its state, the records as cut, the rule tables of each record type, and the steps.

namespace criticaconta {
namespace {

namespace Des = smh::DesignativoConta;
namespace Fol = smh::DesignativoFolha;
namespace Lan = smh::LancamentoConta;
namespace Antigo = smh::LancamentoContaAntigo;

// The file: what every bill adds to.
struct EstadoArquivo {
    bool limpo = true;
    bool esperaConta = true;    // a bill designativo expected, or the sheets of the bill allowed
    QString faixaIni, faixaFim; // the run of clean bills not yet written
    qint64 contas = 0, linhas = 0;
    std::vector<bool> numerosVistos = std::vector<bool>(100000, false); // five-digit numbers
    QSet<QByteArray> outrosNumeros;
    QByteArray ultimoDaLista; // the last bill number accepted
    // The last sheet numbers seen (carried from bill to bill).
    int ultimaFolhaDesp = 0, ultimaFolhaServ = 0;
};

// Answers kept for the whole file: the provider types, the documents and codes of the lines.
struct Memorias {
    QHash<QByteArray, bool> tiposValidos;
    Memoria docs, mod11;
    // The answers for the bill designativo's fields as in the bill before, which most bills
    // repeat: the disease code, the provider's code, the provider type.
    UltimaResposta cid, prestador, tipo;
    QByteArray ultimoCgc;
    qint64 ultimoCgcValor = 0;
    bool ultimoCgcOk = false;
};

// The current designativo (its start date kept from the one before when unreadable).
struct EstadoDesignativo {
    QByteArray tr, folha, nota;
    qint64 trNum = 0, folhaNum = 0, notaNum = 0;
    std::optional<QDate> inicio;
    int anoInicio = 0, diaInicio = 0; // its year, and the date as yyyymmdd
};

// The current bill.
struct EstadoConta {
    bool limpa = false;
    QByteArray matricula, prest, tp;
    std::optional<QDate> inicio, fim;
    int diaFim = 0; // the end as yyyymmdd
    qint64 total = 0, hon = 0, desp = 0, serv = 0;
    qint64 folDespIni = 0, folDespFim = 0, folServIni = 0, folServFim = 0;
    qint64 somaDeclarados = 0, somaFolhasDesp = 0, somaFolhasServ = 0, somaHonorarios = 0;
};

enum class Grupo { Honorarios, Despesas, Outro };

// The current group: a designativo and its lines.
struct EstadoGrupo {
    Grupo g = Grupo::Outro;
    bool ehConta = false, ehDesp = false, ehServ = false;
    qint64 quantLanc = 0;                                     // the lines declared
    qint64 totalFolha = 0, matMedFolha = 0, honDeclarado = 0; // the amounts declared
    int ultimaSeq = 0;                                        // the last valid sequence of a line
    qint64 linhas = 0, soma = 0, matMed = 0;                  // what the lines add up to
};

// A designativo as cut.
struct CorteDesignativo {
    QByteArrayView v, espacos, ref, matricula, cid, prest, tp, mc, nroGA, nroNota;
    qint64 fdIni = 0, fdFim = 0, fsIni = 0, fsFim = 0;
    std::optional<QDate> inicio, fim; // as read; nothing when not a date
    int diaInicio = 0, diaFim = 0;    // the same as yyyymmdd (0 for none), read without the date
    QByteArrayView total, matMed;     // a sheet's amounts
};

// A line of a group as cut (CorteLinhaConta.h).
using corte_conta::CorteLinha;

// The bill kind as the critique engine runs it: its state, its cuts, its rule tables applied
// in their order, its ends, and the marking of the bills sent. One object serves one run.
class EspecieConta : public EspecieCritica {
public:
    // `leituraRapida`: the usual line cut straight from its digits (else every line is cut by
    // the field readers; the rows are the same either way).
    EspecieConta(DiscoConta& disco, bool leituraRapida);

    QString tipo() const override { return m_disco.extensao(); }
    int tr() const override { return t.tr; }
    ProtocoloCritica protocolo() const override;
    QString arquivoDasOcorrencias(const QString& caminho) const override { return caminho; }
    void inicia(MotorCritica& m) override;
    void carrega(MotorCritica& m) override;
    std::optional<RecusaCritica> confereCabecalho(MotorCritica& m, const CabecalhoLido& c) override;
    bool ehDesignativo(QByteArrayView linha) override;
    void designativo(MotorCritica& m, QByteArrayView linha) override;
    void linha(MotorCritica& m, QByteArrayView linha) override;
    void fimGrupo(MotorCritica& m) override;
    bool mesmoItem(QByteArrayView proximo) override;
    void fimItem(MotorCritica& m) override;
    void fimArquivo(MotorCritica& m, const CabecalhoLido& c) override;
    QString marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) override;

    // What the rules read.
    const TipoConta& t;
    QDate hoje;
    ListasCritica listas;
    TabelasCodigos tabelas;
    QString cgcCabecalho;
    EstadoArquivo arq;
    Memorias mem;
    EstadoDesignativo des;
    EstadoConta conta;
    EstadoGrupo grupo;

    // A step through the engine's error window.
    template <class F> void passo(F&& f) { m_m->passo(std::forward<F>(f)); }

private:
    void cortaDesignativo(QByteArrayView v, CorteDesignativo& c);
    // What the cut of a line reads of the current bill and group.
    corte_conta::ContextoLinha contextoLinha() const {
        return {des.anoInicio, des.inicio.has_value(), conta.fim ? conta.diaFim / 10000 : 0,
                grupo.g == Grupo::Despesas};
    }
    // A line's amount added to its group.
    void somaLinha(QByteArrayView codigo, qint64 valor);
    // The last period of a usual line looked at.
    corte_conta::PeriodoVisto m_periodoVisto;
    // The line under examination as cut.
    CorteLinha m_corte;

    // The three row writers: a row of the designativo (also the group's and the bill's end),
    // a row of a line (with its sequence), a row of the file.
    void achado(const QString& msg);
    void achadoLinha(const QString& msg);
    void achadoArquivo(const QString& msg);
    template <class Corte, class Tabela>
    void aplica(const Tabela& tabela, const Corte& c, void (EspecieConta::*grava)(const QString&));

    DiscoConta& m_disco;
    MotorCritica* m_m = nullptr;
    const QByteArray m_trConta, m_trDesp, m_trServ;
    const bool m_leituraRapida;
    // The record after the header is a designativo, whatever it holds.
    bool m_comecou = false;
};

// ---- the rule tables ----

// The start date, read before anything else of a designativo.
inline constexpr auto RegrasDataInicial = std::tuple{
    Regra{u"Data inicial inválida.", [](const CorteDesignativo& c, EspecieConta&) { return !c.inicio; }},
};
// A sheet's start date against its bill's.
inline constexpr auto RegrasDataFolha = std::tuple{
    Regra{u"Dt inicial TR76/86 diferente da TR75/85.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return (Eh(e.des.tr, "76") || Eh(e.des.tr, "86")) && e.des.inicio != e.conta.inicio;
          }},
};
inline constexpr auto RegrasDataFinal = std::tuple{
    Regra{u"Data final inválida.", [](const CorteDesignativo& c, EspecieConta&) { return !c.fim; }},
};
// The amounts of an expense or service sheet: thirteen characters, no blanks around.
inline constexpr auto RegrasTotaisFolha = std::tuple{
    Regra{u"Total de despesas da folha inválido.",
          [](const CorteDesignativo& c, EspecieConta&) {
              return c.total.size() != 13 || c.total.trimmed().size() != 13;
          }},
    Regra{u"Total materiais/medic. da folha inválido.",
          [](const CorteDesignativo& c, EspecieConta&) {
              return c.matMed.size() != 13 || c.matMed.trimmed().size() != 13;
          }},
};

bool TipoConhecido(QByteArrayView tr) {
    return Eh(tr, "75") || Eh(tr, "76") || Eh(tr, "77") || Eh(tr, "85") || Eh(tr, "86") || Eh(tr, "87");
}

// The bill designativo.
inline constexpr auto RegrasConta = std::tuple{
    Regra{u"Caracteres inválidos no início do registro.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Brancos(c.espacos, 13); }},
    Regra{u"Registro de designativo não encontrado.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Eh(c.ref, "00"); }},
    Regra{u"Tipo de registro inválido.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return !TipoConhecido(e.des.tr) || !e.arq.esperaConta;
          }},
    Regra{u"Número de folha inválido.",
          [](const CorteDesignativo&, EspecieConta& e) { return !Eh(e.des.folha, "00"); }},
    Regra{u"Número de Matrícula inválido.",
          [](const CorteDesignativo& c, EspecieConta&) {
              QString texto;
              return !MatriculaValida(c.matricula, texto);
          }},
    // Before the disease-code list is imported every bill says so.
    Regra{&TextoCIDNaoInstalado, [](const CorteDesignativo&, EspecieConta& e) { return e.tabelas.SemCID(); }},
    Regra{u"Código do CID inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              return !e.tabelas.SemCID() && !e.mem.cid.pergunta(c.cid, [&] {
                  return e.tabelas.ExisteCID(DeCp1252(c.cid.toByteArray()).toUpper());
              });
          }},
    Regra{u"Quantidade de lançamentos informada inválida.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return e.grupo.quantLanc > e.listas.sequencia || e.grupo.quantLanc < 0;
          }},
    Regra{u"Código do Prestador de Serviços inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              return !e.mem.prestador.pergunta(
                  c.prest, [&] { return ConfereDigitoMod10(QString::fromLatin1(c.prest.toByteArray())); });
          }},
    Regra{u"Tipo de Prestador de Serviço inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              return !e.mem.tipo.pergunta(c.tp, [&] {
                  const QByteArray tpb = c.tp.toByteArray();
                  auto it = e.mem.tiposValidos.constFind(tpb);
                  if (it == e.mem.tiposValidos.constEnd()) {
                      bool ok = false;
                      e.passo([&] { ok = ValidaTipo(e.t.tr, e.cgcCabecalho, QString::fromLatin1(tpb)); });
                      it = e.mem.tiposValidos.insert(tpb, ok);
                  }
                  return *it;
              });
          }},
    Regra{u"Motivo da Cobrança inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) { return !e.listas.motivos.contem(c.mc); }},
    Regra{u"Data Inicial inválida.",
          [](const CorteDesignativo&, EspecieConta& e) { return e.des.inicio && *e.des.inicio > e.hoje; }},
    Regra{u"Data Final inválida.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return e.conta.inicio && e.conta.fim && *e.conta.fim < *e.conta.inicio;
          }},
    Regra{u"Número da GA inválido.",
          [](const CorteDesignativo& c, EspecieConta&) {
              return c.nroGA.trimmed().size() != c.nroGA.size() || !SoDigitos(c.nroGA) ||
                     ValorDe(c.nroGA) == 0;
          }},
    Regra{u"Número da Nota inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return CampoEmBranco(c.nroNota); }},
    // A number is noted as met here; the last one not repeated is the one the sheets carry.
    Regra{u"Número da Nota repetido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              if (CampoEmBranco(c.nroNota))
                  return false;
              bool repetido;
              if (c.nroNota.size() == 5 && SoDigitos(c.nroNota)) {
                  const auto i = size_t(ValorDe(c.nroNota));
                  repetido = e.arq.numerosVistos[i];
                  e.arq.numerosVistos[i] = true;
              } else {
                  repetido = e.arq.outrosNumeros.contains(e.des.nota);
                  e.arq.outrosNumeros.insert(e.des.nota);
              }
              if (!repetido)
                  e.arq.ultimoDaLista = e.des.nota;
              return repetido;
          }},
    Regra{u"Valor Total informado inválido.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return e.conta.total < 0 || (e.conta.total == 0 && e.grupo.quantLanc >= 1);
          }},
    Regra{u"Número da Folha Inicial de Despesas informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fdIni < 0; }},
    Regra{u"Número da Folha Final de Despesas informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fdFim < 0 || c.fdFim < c.fdIni; }},
    Regra{u"Valor de Despesas informado inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              const qint64 d = e.conta.desp;
              return d < 0 || c.fdIni < 0 || (d == 0 && c.fdIni >= 1) || (d > 0 && c.fdIni == 0);
          }},
    Regra{u"Número da Folha Inicial de Serviços informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fsIni < 0; }},
    Regra{u"Número da Folha Final de Serviços informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fsFim < 0 || c.fsFim < c.fsIni; }},
    Regra{u"Valor Serviços informado inválido.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              const qint64 s = e.conta.serv;
              return s < 0 || c.fsIni < 0 || (s == 0 && c.fsIni >= 1) || (s > 0 && c.fsIni == 0);
          }},
    Regra{
        u"Valor de Honorários informado inválido.",
        [](const CorteDesignativo&, EspecieConta& e) { return e.conta.hon <= 0 && e.grupo.quantLanc >= 1; }},
};

// A sheet designativo, and any record other than a bill where a bill is expected.
inline constexpr auto RegrasFolha = std::tuple{
    Regra{u"Caracteres inválidos no início do registro.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Brancos(c.espacos, 13); }},
    Regra{u"Registro de designativo não encontrado.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Eh(c.ref, "00"); }},
    Regra{u"Tipo de registro inválido.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return !TipoConhecido(e.des.tr) || ((e.grupo.ehDesp || e.grupo.ehServ) && e.arq.esperaConta);
          }},
    Regra{u"Número de folha inválido.",
          [](const CorteDesignativo&, EspecieConta& e) { return Eh(e.des.folha, "00"); }},
    Regra{u"Número de Matrícula inválido.",
          [](const CorteDesignativo& c, EspecieConta&) {
              QString texto;
              return !MatriculaValida(c.matricula, texto);
          }},
    Regra{u"Mtrícula diferente do cabeçalho de honorário.",
          [](const CorteDesignativo& c, EspecieConta& e) { return !Igual(c.matricula, e.conta.matricula); }},
    Regra{u"Código do CID inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Brancos(c.cid, 6); }},
    Regra{u"Quantidade de lançamentos informada inválida.",
          [](const CorteDesignativo&, EspecieConta& e) {
              return e.grupo.quantLanc > (e.grupo.ehDesp ? 25 : 23) || e.grupo.quantLanc < 1;
          }},
    Regra{u"Código do Prestador diferente da Nota de Honorários.",
          [](const CorteDesignativo& c, EspecieConta& e) { return !Igual(c.prest, e.conta.prest); }},
    Regra{u"Tipo de Prestador diferente da Nota de Honorários.",
          [](const CorteDesignativo& c, EspecieConta& e) { return !Igual(c.tp, e.conta.tp); }},
    Regra{u"Motivo da Cobrança inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return !Eh(c.mc, " "); }},
    Regra{u"Data Inicial inválida.",
          [](const CorteDesignativo&, EspecieConta& e) { return e.des.inicio && *e.des.inicio > e.hoje; }},
    Regra{u"Caracteres inválidos na posição de 56 a 67.",
          [](const CorteDesignativo& c, EspecieConta&) {
              return !Brancos(Fatia(c.v, Fol::Brancos56), Fol::Brancos56.largura);
          }},
    Regra{u"Número da Nota inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return CampoEmBranco(c.nroNota); }},
    Regra{u"Número da Nota diferente da Nota de Hnorários.",
          [](const CorteDesignativo& c, EspecieConta& e) {
              return !CampoEmBranco(c.nroNota) && !Igual(c.nroNota, e.arq.ultimoDaLista);
          }},
    Regra{u"Número da Folha Inicial de Despesas informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fdIni != 0; }},
    Regra{u"Número da Folha Final de Despesas informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fdFim != 0; }},
    Regra{u"Número da Folha Inicial de Serviços informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fsIni != 0; }},
    Regra{u"Número da Folha Final de Serviços informado inválido.",
          [](const CorteDesignativo& c, EspecieConta&) { return c.fsFim != 0; }},
    Regra{u"Valor de Despesas informado inválido.",
          [](const CorteDesignativo&, EspecieConta& e) { return e.grupo.ehDesp && e.grupo.totalFolha <= 0; }},
    Regra{
        u"Valor de Serviços informado inválido.",
        [](const CorteDesignativo&, EspecieConta& e) { return !e.grupo.ehDesp && e.grupo.totalFolha <= 0; }},
    Regra{u"Valor de Material e Medicamentos informado inválido.",
          [](const CorteDesignativo&, EspecieConta& e) { return e.grupo.matMedFolha < 0; }},
    // Any record other than an expense sheet is held to the service sheets' range.
    Regra{u"Número de folhas informado incorreto.",
          [](const CorteDesignativo&, EspecieConta& e) {
              const qint64 f = e.des.folhaNum;
              return e.grupo.ehDesp ? (f < e.conta.folDespIni || f > e.conta.folDespFim)
                                    : (f < e.conta.folServIni || f > e.conta.folServFim);
          }},
};

// Whether the line's day and month (`periodo`, yyyymmdd in the designativo's year) fall
// between the bill's start and end, tried in the start's year and then in the end's.
bool DentroDaConta(int periodo, QByteArrayView v, const EspecieConta& e) {
    const auto dentro = [&](int d) {
        return e.des.inicio && e.conta.fim && d >= e.des.diaInicio && d <= e.conta.diaFim;
    };
    if (dentro(periodo))
        return true;
    if (!e.conta.fim)
        return false;
    const auto outro = DataDiaMes(Fatia(v, Lan::DiaInicio), Fatia(v, Lan::MesInicio), e.conta.diaFim / 10000);
    return outro && dentro(*outro);
}

// The lines of a bill mostly repeat one document: its bytes as the line before's give the
// same answer. An expense line may leave it empty.
bool DocumentoDaLinhaInvalido(QByteArrayView cgc, qint64 trLinha, EspecieConta& e) {
    Memorias& m = e.mem;
    if (!Igual(cgc, m.ultimoCgc)) {
        Copia(m.ultimoCgc, cgc);
        m.ultimoCgcValor = ValorDe(cgc);
        const qint64 valor = m.ultimoCgcValor;
        m.ultimoCgcOk = m.docs.pergunta(quint64(valor), [&] { return DocumentoValido(valor); });
    }
    return trLinha != e.t.trDespesas ? !m.ultimoCgcOk : (m.ultimoCgcValor != 0 && !m.ultimoCgcOk);
}

bool CodigoDaLinhaInvalido(QByteArrayView codigo, EspecieConta& e) {
    return !e.mem.mod11.perguntaCampo(codigo, [&] {
        try {
            return ConfereDigitoMod11(QString::fromLatin1(codigo.toByteArray()), true);
        } catch (const std::exception&) {
            return false;
        }
    });
}

// The most lines of a group.
int SequenciaMaxima(Grupo g) {
    return g == Grupo::Honorarios ? 52 : g == Grupo::Despesas ? 25 : 23;
}

// A line of a group (fees, expenses or services), every line whichever way it was cut.
inline constexpr auto RegrasLinha = std::tuple{
    Regra{u"Caracteres inválidos no início do registro.",
          [](const CorteLinha& c, EspecieConta&) { return !c.inicioEmBranco; }},
    // A valid sequence is noted: the rows after this one carry it.
    Regra{u"Referência inválida.",
          [](const CorteLinha& c, EspecieConta& e) {
              if (c.ref <= e.grupo.ultimaSeq || c.ref < 1 || c.ref > SequenciaMaxima(e.grupo.g))
                  return true;
              e.grupo.ultimaSeq = c.ref;
              return false;
          }},
    Regra{u"Número de Folha inválido.",
          [](const CorteLinha& c, EspecieConta& e) { return c.folha != e.des.folhaNum; }},
    Regra{u"Período inválido.", [](const CorteLinha& c, EspecieConta&) { return !c.periodo; }},
    Regra{
        u"Período fora do intervalo.",
        [](const CorteLinha& c, EspecieConta& e) { return c.periodo && !DentroDaConta(*c.periodo, c.v, e); }},
    Regra{u"CGC ou CPF no lançamento inválido.",
          [](const CorteLinha& c, EspecieConta& e) { return DocumentoDaLinhaInvalido(c.cgc, c.trLinha, e); }},
    Regra{u"Código de Honorário inválido.",
          [](const CorteLinha& c, EspecieConta& e) { return CodigoDaLinhaInvalido(c.codigo, e); }},
    Regra{u"Quantidade de ocorrências inválida.",
          [](const CorteLinha& c, EspecieConta&) { return c.dias < 0; }},
    Regra{u"Número de Ocorrências Diárias inválido.",
          [](const CorteLinha& c, EspecieConta&) { return c.ocorr < 0; }},
    Regra{u"Unid medida em lançamento sem Brasindice.",
          [](const CorteLinha& c, EspecieConta&) { return c.comUnidade && c.semBrasindice; }},
    Regra{u"Unidade de medida inválida.",
          [](const CorteLinha& c, EspecieConta& e) {
              if (!c.comUnidade || c.semBrasindice)
                  return false;
              const int codigo =
                  SoDigitos(c.unidade) && c.unidade.size() == 3 ? int(ValorDe(c.unidade)) : 1000;
              return !e.tabelas.ExisteUnidade(codigo);
          }},
    // The fee lines: the assistant (only the active ones on the first line), the access ways,
    // an amount.
    Regra{u"Médico Auxiliar inválido.",
          [](const CorteLinha& c, EspecieConta& e) {
              if (e.grupo.g != Grupo::Honorarios)
                  return false;
              ListaCodigosCritica& lista = c.ref == 1 ? e.listas.auxiliaresAtivos : e.listas.auxiliares;
              return !lista.contem<2>(c.aux.c);
          }},
    Regra{u"Indicador de Vias de Acesso inválido.",
          [](const CorteLinha& c, EspecieConta& e) {
              return e.grupo.g == Grupo::Honorarios && !e.listas.viasAcesso.contem<2>(c.vias.c);
          }},
    Regra{
        u"Valor de lançamento inválido.",
        [](const CorteLinha& c, EspecieConta& e) { return e.grupo.g == Grupo::Honorarios && c.valor == 0; }},
    Regra{u"Indicador de Auxiliares e de Vias de Acesso inválidos.",
          [](const CorteLinha& c, EspecieConta& e) {
              return e.grupo.g != Grupo::Honorarios && (!c.aux.zeros() || !c.vias.zeros());
          }},
    Regra{u"Indicador de Urgência inválido.",
          [](const CorteLinha& c, EspecieConta& e) { return !e.listas.urgencias.contem(c.urgencia); }},
    Regra{u"Código do BrasIndice não existe.",
          [](const CorteLinha& c, EspecieConta& e) {
              if (!c.materialBrasindice)
                  return false;
              QString bi = DeCp1252(c.brasindice.toByteArray());
              return !e.tabelas.ExisteBrasIndice(bi);
          }},
    // A Brasíndice code on any other line.
    Regra{u"Caracteres inválidos no final do registro.",
          [](const CorteLinha& c, EspecieConta&) { return !c.materialBrasindice && c.brasindiceComValor; }},
    // The filler (an older-layout line of 158 characters or more has it within the blanks
    // already seen after the 84th).
    Regra{u"Caracteres inválidos no final do registro.",
          [](const CorteLinha& c, EspecieConta&) {
              return !(c.antigo && c.v.size() >= 158) && !c.fillerEmBranco;
          }},
    Regra{u"O valor do lançamento é zero.", [](const CorteLinha& c, EspecieConta&) { return c.valor <= 0; }},
};

// The end of a group: the lines against what its designativo declared.
struct FimGrupo {};
inline constexpr auto RegrasFimGrupo = std::tuple{
    Regra{u"Quantidade de lançamentos informada incorreta.",
          [](const FimGrupo&, EspecieConta& e) { return e.grupo.quantLanc != e.grupo.linhas; }},
    Regra{u"Valor de Honorarios informado incorreto.",
          [](const FimGrupo&, EspecieConta& e) {
              return e.grupo.ehConta && e.grupo.honDeclarado != e.grupo.soma;
          }},
    Regra{u"Valor de Despesas informado incorreto.",
          [](const FimGrupo&, EspecieConta& e) {
              return e.grupo.ehDesp && e.grupo.totalFolha != e.grupo.soma;
          }},
    Regra{u"Valor Materiais e Medicamentos incorreto.",
          [](const FimGrupo&, EspecieConta& e) {
              return e.grupo.ehDesp && e.grupo.matMed != e.grupo.matMedFolha;
          }},
    // A service sheet may declare its lines' sum or the part of it that is material.
    Regra{u"Valor de Serviços informado incorreto.",
          [](const FimGrupo&, EspecieConta& e) {
              const EstadoGrupo& g = e.grupo;
              return g.ehServ && g.soma != g.totalFolha && g.soma != g.matMed;
          }},
    Regra{u"Valor Materiais e Medicamentos incorreto.",
          [](const FimGrupo&, EspecieConta& e) {
              return e.grupo.ehServ && e.grupo.matMed != e.grupo.matMedFolha;
          }},
};

// The end of a bill: its sheets and totals against its designativo.
struct FimConta {};
inline constexpr auto RegrasFimConta = std::tuple{
    Regra{u"Número de folhas de Despesas incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.arq.ultimaFolhaDesp < e.conta.folDespFim; }},
    Regra{u"Número de folhas de Serviços incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.arq.ultimaFolhaServ < e.conta.folServFim; }},
    Regra{u"Total de Honorários informado incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.conta.somaHonorarios != e.conta.hon; }},
    Regra{u"Total de Despesas informado incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.conta.somaFolhasDesp != e.conta.desp; }},
    Regra{u"Total de Serviços informado incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.conta.somaFolhasServ != e.conta.serv; }},
    Regra{u"Valor Total da Nota informado incorreto.",
          [](const FimConta&, EspecieConta& e) { return e.conta.total != e.conta.somaDeclarados; }},
};

// The end of the file: the header's counts.
struct FimArquivo {
    qint64 notas = 0, lancamentos = 0;
};
inline constexpr auto RegrasFimArquivo = std::tuple{
    Regra{u"Quantidade de Notas informada incorreta.",
          [](const FimArquivo& c, EspecieConta& e) { return c.notas != e.arq.contas; }},
    Regra{u"Quantidade de Lançamentos informada incorreta.",
          [](const FimArquivo& c, EspecieConta& e) { return c.lancamentos != e.arq.linhas; }},
};

// ---- the steps ----

EspecieConta::EspecieConta(DiscoConta& disco, bool leituraRapida)
    : t(disco.tipo()), m_disco(disco), m_trConta(QByteArray::number(t.tr)),
      m_trDesp(QByteArray::number(t.trDespesas)), m_trServ(QByteArray::number(t.trServicos)),
      m_leituraRapida(leituraRapida) {}

// Every line read moves the progress, an empty one too; the last line stays in the error
// context; the rows are steps with that context; a file with findings is kept; the header's
// counts are compared before the progress reaches its end.
ProtocoloCritica EspecieConta::protocolo() const {
    return ProtocoloCritica{.maximoSempre = true,
                            .leituraContada = true,
                            .linhaGuardada = true,
                            .apagaComAchados = false,
                            .cancelaNoFim = true,
                            .contagensAntesDoFimDoProgresso = true,
                            .fechaConsultasAoParar = false,
                            .linhaNoContexto = true,
                            .ocorrenciaComContexto = true};
}

void EspecieConta::inicia(MotorCritica& m) {
    m_m = &m;
    hoje = m.hoje();
    m.faixa().tr = 0;
}

void EspecieConta::carrega(MotorCritica& m) {
    m.passo([&] {
        listas.carrega(t.tr);
        tabelas.carrega();
    });
}

// The header's refusals in their order: the first failure is the one row of the run.
const RegraCabecalho<CabecalhoLido> RegrasCabecalho[] = {
    {QStringLiteral("Cabeçalho do arquivo não é válido."), FormaRecusa::LinhaResultado2,
     [](const CabecalhoLido& c) { return c.sistema != "SMH"; }},
    {QStringLiteral("CGC ou CPF do Prestador não é válido."), FormaRecusa::LinhaResultado2,
     [](const CabecalhoLido& c) { return !DocumentoValido(qint64(std::trunc(Val(c.cgcCpf)))); }},
    {QStringLiteral("Quantidade de Notas informada inválida."), FormaRecusa::LinhaResultado2,
     [](const CabecalhoLido& c) { return c.notas < 1; }},
    {QStringLiteral("Quantidade de Lançamentos informada inválida."), FormaRecusa::LinhaResultado2,
     [](const CabecalhoLido& c) { return c.lancamentos < 1; }},
};

std::optional<RecusaCritica> EspecieConta::confereCabecalho(MotorCritica&, const CabecalhoLido& c) {
    campoArquivo.clear();
    cgcCabecalho = c.cgcCpf;
    return PrimeiraRecusa<CabecalhoLido>(RegrasCabecalho, c);
}

template <class Corte, class Tabela>
void EspecieConta::aplica(const Tabela& tabela, const Corte& c, void (EspecieConta::*grava)(const QString&)) {
    AplicaRegras(
        tabela, [&](const QString& texto) { (this->*grava)(texto); }, c, *this);
}

void EspecieConta::achado(const QString& msg) {
    m_m->grava(OndeOcorrencia{int(des.trNum), des.folhaNum, des.notaNum, std::nullopt, std::nullopt}, msg,
               true);
    conta.limpa = false;
}

void EspecieConta::achadoLinha(const QString& msg) {
    m_m->grava(OndeOcorrencia{int(des.trNum), des.folhaNum, des.notaNum, std::nullopt, grupo.ultimaSeq}, msg,
               true);
    conta.limpa = false;
}

void EspecieConta::achadoArquivo(const QString& msg) {
    m_m->grava(OndeOcorrencia{t.tr, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, msg, false);
}

bool EspecieConta::ehDesignativo(QByteArrayView linha) {
    const bool primeiro = !m_comecou;
    m_comecou = true;
    // Asked of every line: the two bytes compared in place.
    const QByteArrayView ref = Fatia(linha, Des::Ref);
    return primeiro || (ref.size() == 2 && ref[0] == '0' && ref[1] == '0');
}

void EspecieConta::cortaDesignativo(QByteArrayView v, CorteDesignativo& c) {
    const char*& rotulo = m_m->rotulo();
    c.v = v;
    passo([&] {
        rotulo = "Espacos 0,13";
        c.espacos = Fatia(v, Des::Espacos);
        rotulo = "Ref 14,2";
        c.ref = Fatia(v, Des::Ref);
        rotulo = "TR 16,2";
        Copia(des.tr, Fatia(v, Des::TR));
        rotulo = "Folha 18,2";
        Copia(des.folha, Fatia(v, Des::Folha));
        rotulo = "Matricula 20,13";
        c.matricula = Fatia(v, Des::Matricula);
        rotulo = "CID 33,6";
        c.cid = Fatia(v, Des::CID);
        rotulo = "QuantLanc 39,2";
        grupo.quantLanc = ValorDe(Fatia(v, Des::QuantLanc));
        rotulo = "CodigoPrest 41,6";
        c.prest = Fatia(v, Des::CodigoPrest);
        rotulo = "TP 47,2";
        c.tp = Fatia(v, Des::TP);
        rotulo = "MC 49,1";
        c.mc = Fatia(v, Des::MC);
        rotulo = "NroGA 62,6";
        c.nroGA = Fatia(v, Des::NroGA);
        rotulo = "NroNota 68,5";
        c.nroNota = Fatia(v, Des::NroNota);
        Copia(des.nota, c.nroNota);
        rotulo = "FolDespIni 86,2";
        c.fdIni = ValorDe(Fatia(v, Des::FolDespIni));
        rotulo = "FolDespFim 88,2";
        c.fdFim = ValorDe(Fatia(v, Des::FolDespFim));
        rotulo = "FolServIni 103,2";
        c.fsIni = ValorDe(Fatia(v, Des::FolServIni));
        rotulo = "FolServFim 105,2";
        c.fsFim = ValorDe(Fatia(v, Des::FolServFim));
    });
    des.trNum = ValorDe(des.tr);
    des.folhaNum = ValorDe(des.folha);
    des.notaNum = ValorDe(des.nota);
    // A run of clean bills closed from here on carries this record type.
    m_m->faixa().tr = int(des.trNum);
    if (const auto d = campos_conta::DiaDdMmAa(Fatia(v, Des::DataInicio))) {
        c.diaInicio = *d;
        c.inicio = QDate(*d / 10000, *d / 100 % 100, *d % 100);
    }
}

// A designativo: cut, its dates and amounts, its rules; the bill's or sheet's values kept for
// the lines and the ends.
void EspecieConta::designativo(MotorCritica& m, QByteArrayView v) {
    const char*& rotulo = m.rotulo();
    const bool ehConta = Igual(Fatia(v, Des::TR), m_trConta);
    if (ehConta) {
        conta.limpa = true;
        conta.somaDeclarados = conta.somaFolhasDesp = conta.somaFolhasServ = conta.somaHonorarios = 0;
    }
    CorteDesignativo c;
    cortaDesignativo(v, c);
    grupo.ehConta = ehConta;
    grupo.ehDesp = Igual(des.tr, m_trDesp);
    grupo.ehServ = Igual(des.tr, m_trServ);
    grupo.g = ehConta ? Grupo::Honorarios : grupo.ehDesp ? Grupo::Despesas : Grupo::Outro;
    grupo.ultimaSeq = 0;
    grupo.totalFolha = grupo.matMedFolha = grupo.honDeclarado = 0;
    grupo.linhas = grupo.soma = grupo.matMed = 0;

    // The numbers kept beside the date (0 while there is none).
    if (c.inicio) {
        des.inicio = c.inicio;
        des.diaInicio = c.diaInicio;
    }
    des.anoInicio = des.diaInicio / 10000;
    if (Eh(des.tr, "75") || Eh(des.tr, "85"))
        conta.inicio = des.inicio;
    aplica(RegrasDataInicial, c, &EspecieConta::achado);
    aplica(RegrasDataFolha, c, &EspecieConta::achado);

    if (ehConta) {
        passo([&] {
            rotulo = "TotalServicos 107,13";
            conta.serv = Quantia(Fatia(v, Des::TotalServicos));
            rotulo = "TotalDespesas 90,13";
            conta.desp = Quantia(Fatia(v, Des::TotalDespesas));
        });
        if (const auto d = campos_conta::DiaDdMmAa(Fatia(v, Des::DataFim))) {
            c.diaFim = *d;
            c.fim = QDate(*d / 10000, *d / 100 % 100, *d % 100);
            conta.fim = c.fim;
            conta.diaFim = c.diaFim;
        }
        aplica(RegrasDataFinal, c, &EspecieConta::achado);
        passo([&] {
            rotulo = "ValorTotal 73,13";
            conta.total = Quantia(Fatia(v, Des::ValorTotal));
            rotulo = "ValorHonorarios 120,13";
            conta.hon = Quantia(Fatia(v, Des::ValorHonorarios));
        });
        conta.folDespIni = c.fdIni;
        conta.folDespFim = c.fdFim;
        conta.folServIni = c.fsIni;
        conta.folServFim = c.fsFim;
        grupo.honDeclarado = conta.hon;
        Copia(conta.matricula, c.matricula);
        Copia(conta.prest, c.prest);
        Copia(conta.tp, c.tp);
        aplica(RegrasConta, c, &EspecieConta::achado);
        return;
    }
    if (grupo.ehDesp || grupo.ehServ) {
        c.total = Fatia(v, Fol::ValorFolha);
        c.matMed = Fatia(v, Fol::ValorMatMed);
        passo([&] {
            rotulo = grupo.ehDesp ? "ValorDespesas 120,13" : "ValorServicos 120,13";
            grupo.totalFolha = Quantia(c.total);
            rotulo = "ValorMatMed 133,13";
            grupo.matMedFolha = Quantia(c.matMed);
        });
        aplica(RegrasTotaisFolha, c, &EspecieConta::achado);
    }
    aplica(RegrasFolha, c, &EspecieConta::achado);
    if (grupo.ehDesp)
        arq.ultimaFolhaDesp = int(des.folhaNum);
    else
        arq.ultimaFolhaServ = int(des.folhaNum);
}

// A line of the current group: cut (the usual line straight from its digits, any other by the
// field readers in a step), then every rule of its table, then its amount added.
void EspecieConta::linha(MotorCritica& m, QByteArrayView v) {
    const corte_conta::ContextoLinha x = contextoLinha();
    // Both cuts give every field its value: the line before's cut is written over.
    CorteLinha& c = m_corte;
    if (!(m_leituraRapida && corte_conta::CortaLinhaComum(v, x, m_periodoVisto, c)))
        passo([&] { corte_conta::CortaLinha(v, x, c, m.rotulo()); });
    aplica(RegrasLinha, c, &EspecieConta::achadoLinha);
    somaLinha(c.codigo, c.valor);
}

void EspecieConta::somaLinha(QByteArrayView codigo, qint64 valor) {
    ++grupo.linhas;
    grupo.soma += valor;
    if (grupo.g == Grupo::Honorarios ||
        (grupo.g == Grupo::Despesas && listas.matMedDespesas.contem(codigo)) ||
        (grupo.ehServ && listas.matMedServicos.contem(codigo)))
        grupo.matMed += valor;
}

void EspecieConta::fimGrupo(MotorCritica&) {
    conta.somaDeclarados += grupo.ehConta ? grupo.honDeclarado : grupo.totalFolha;
    aplica(RegrasFimGrupo, FimGrupo{}, &EspecieConta::achado);
    arq.linhas += grupo.linhas;
    if (grupo.ehConta) {
        arq.esperaConta = false;
        conta.somaHonorarios += grupo.honDeclarado;
    } else if (grupo.ehDesp) {
        conta.somaFolhasDesp += grupo.totalFolha;
    } else if (grupo.ehServ) {
        conta.somaFolhasServ += grupo.totalFolha;
    }
}

// A designativo of the same number goes on with the bill.
bool EspecieConta::mesmoItem(QByteArrayView proximo) {
    return Igual(Fatia(proximo, Des::NroNota), des.nota);
}

QString SeguinteDaConta(const QString& n) {
    return QString::number(qint64(std::trunc(Val(n))) + 1).rightJustified(5, QLatin1Char('0'));
}

// The bill ends: its rows, then its number joins the run of clean bills or closes it.
void EspecieConta::fimItem(MotorCritica& m) {
    arq.esperaConta = true;
    ++arq.contas;
    aplica(RegrasFimConta, FimConta{}, &EspecieConta::achado);
    m.poeNaFaixa(!conta.limpa, QString::fromLatin1(des.nota), SeguinteDaConta);
}

void EspecieConta::fimArquivo(MotorCritica&, const CabecalhoLido& c) {
    aplica(RegrasFimArquivo, FimArquivo{c.notas, c.lancamentos}, &EspecieConta::achadoArquivo);
}

// After a clean generation, the bills written are marked as sent: only a bill still as it was
// read for the file (a correction saved since has a new stamp; a bill moved or removed is not
// found) is marked; the others are named in the message.
QString EspecieConta::marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) {
    const int anoSel = int(std::trunc(Val(m_disco.ano)));
    QSet<QString> textos;
    m.passo([&] {
        textos.clear();
        r.naoMarcadas.clear();
        QString sql = QStringLiteral("UPDATE ") + t.tabelaConta +
                      QStringLiteral(" SET Transmitido = 1 WHERE Tmp = 0 AND Ano = ? AND Mes = ? "
                                     "AND Numero = ? AND CtrDatAlt IS ?");
        Instrucao marca(bdPrestador, sql);
        QSet<qint64> vistas;
        for (const ItemConta& it : m_disco.itens) {
            if (!it.marcado || vistas.contains(it.numero))
                continue;
            vistas.insert(it.numero);
            const auto carimbo = m_disco.carimbosEscritos.constFind(it.numero);
            if (carimbo != m_disco.carimbosEscritos.constEnd() &&
                marca.executa({anoSel, m_disco.mes, it.numero, Valor(*carimbo)}) > 0)
                textos.insert(TextoPastaConta(anoSel, m_disco.mes, it.numero));
            else
                r.naoMarcadas << QString::number(it.numero).rightJustified(5, QLatin1Char('0'));
        }
    });
    m.passo([&] { m.ocorrencias().confirma(); });
    r.enviadas = QStringList(textos.cbegin(), textos.cend());
    r.enviadas.sort();
    if (m_disco.marcaEnviadas)
        m_disco.marcaEnviadas(textos);
    return ContagensComZeros(c.notas, c.lancamentos) + AvisoNaoMarcadas(true, r.naoMarcadas);
}

} // namespace
} // namespace criticaconta

ResultadoCritica DiscoConta::critica(const QString& caminho, bool geracao) {
    criticaconta::EspecieConta especie(*this, leituraRapida);
    return MotorCritica(especie, caminho, geracao).executa();
}

} // namespace zub
