#include "program/notefiles/DiscoConsulta.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <cstring>
#include <optional>

namespace zub {

namespace {

const QString Tipo = QStringLiteral("025");
namespace Cab = smh::Cabecalho;
namespace Des025 = smh::Designativo025;
namespace Lan025 = smh::Lancamento025;

QString TresDigitos(qint64 n) {
    if (n >= 0 && n <= 999) {
        const QChar c[] = {QLatin1Char(char('0' + n / 100)), QLatin1Char(char('0' + n / 10 % 10)),
                           QLatin1Char(char('0' + n % 10))};
        return QString(c, 3);
    }
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// The value of a text of one to fifteen ASCII digits, or nothing.
std::optional<qint64> ValorDosDigitos(const QString& s) {
    if (s.isEmpty() || s.size() > 15)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : s) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The writer

namespace {

void LinhaConsulta(const Linha& c, NotaEscrita& n) {
    QByteArray r;
    r.reserve(80);
    // Columns by position: Lote, ValorTotal, ValorMatMed, Sequencia, Matricula, Dia, Nome.
    PoeSequenciaMatricula(r, c);
    PoeNumero(r, c.inteiro(5, 0), Lan025::Dia);
    PoeTextoColuna(r, c, 6, Lan025::Nome.largura);
    n.linhas.append(std::move(r));
}

QByteArray DesignativoConsulta(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& n) {
    QByteArray des;
    des.reserve(80);
    des.append("0025");
    PoeNumero(des, n.linhas.size(), Des025::QuantLanc);
    PoeDocumento(des, sCGCPrestador);
    PoeNumero(des, iTipoPrestador, Des025::TipoPrest);
    PoePeriodoNumero(des, d, it, Des025::Numero.largura);
    PoeEmBranco(des, Des025::Filler);
    return des;
}

} // namespace

bool DiscoConsulta::Seleciona(const QString& caminho) {
    static const ModeloEscrita modelo{
        QStringLiteral("SELECT d.Numero, (SELECT COUNT(*) FROM NotaLan25 l WHERE l.Lote = d.Lote AND "
                       "l.Tmp = d.Tmp) AS QuantLanc FROM NotaDes d WHERE d.Tmp = 0 AND d.TR = 25 AND "
                       "d.Mes = ? AND d.Ano = ? AND d.Numero IN (SELECT value FROM json_each(?)) "
                       "ORDER BY d.Numero"),
        QStringLiteral(
            "SELECT l.Lote, d.ValorTotal, d.ValorMatMed, l.Sequencia, l.Matricula, l.Dia, l.Nome, "
            "d.CtrDatAlt "
            "FROM NotaDes d CROSS JOIN NotaLan25 l ON l.Tmp = d.Tmp AND l.Lote = d.Lote WHERE d.Tmp = 0 "
            "AND d.TR = 25 AND d.Lote IN (SELECT value FROM json_each(?)) "
            "ORDER BY d.Lote, l.Sequencia"),
        Cab::NomePrest025.largura,
        QString(),
        LinhaConsulta,
        DesignativoConsulta,
        QStringLiteral("025"),
    };
    return EscreveNotas(*this, modelo, caminho);
}

// ---------------------------------------------------------------------------------------
// The critique

namespace {

// What the consultation's rules see.
struct EstadoConsulta {
    // The header's.
    QString cgcCabecalho;
    // The note's designativo.
    QString cgcNota;
    int mesNota = 0, anoNota = 0;
    // The line's.
    int seq = 0;
    bool seqForaDeOrdem = false;
    QDate data;
    QByteArrayView nome;
    bool matriculaOk = false;
    QString textoMatricula;
    // The run's.
    QDate hoje;
    int validade = 0;
};

// The header as the refusals see it: the ValidaTipo of its document and provider type is asked
// only when the rows before it passed.
struct CabecalhoConsulta {
    QByteArray sistema;
    std::function<bool()> tipoValido;
};

const RegraCabecalho<CabecalhoConsulta> CabecalhoConsultaRegras[] = {
    {QStringLiteral("Cabeçalho do arquivo não é válido."), FormaRecusa::Resultado3,
     [](const CabecalhoConsulta& c) { return c.sistema != "SMH"; }},
    {QStringLiteral("O tipo do prestador não é compatível com Documento."), FormaRecusa::Resultado3,
     [](const CabecalhoConsulta& c) { return !c.tipoValido(); }},
};

// Checked when the note's first line is met.
constexpr auto DesignativoConsultaRegras = std::tuple{
    Regra{u"CPF/CGC difere do cabeçalho.",
          [](const EstadoConsulta& e) { return e.cgcNota != e.cgcCabecalho; }},
    Regra{u"Período inválido.",
          [](const EstadoConsulta& e) { return !QDate(e.anoNota, e.mesNota, 13).isValid(); }},
};

constexpr auto LinhaConsultaRegras = std::tuple{
    Regra{u"Referência inválida.",
          [](const EstadoConsulta& e) { return e.seq < 1 || e.seq > 30 || e.seqForaDeOrdem; }},
    Regra{u"Matrícula %1 inválida.", [](const EstadoConsulta& e) { return !e.matriculaOk; },
          [](const EstadoConsulta& e) { return e.textoMatricula; }},
    Regra{u"dtData %1 do período muito antiga.",
          [](const EstadoConsulta& e) { return double(e.data.daysTo(e.hoje)) / 365.0 > double(e.validade); },
          [](const EstadoConsulta& e) { return regional().formataData(e.data); }},
    Regra{u"Nome %1 inválido.", [](const EstadoConsulta& e) { return CampoEmBranco(e.nome); },
          [](const EstadoConsulta& e) { return DeCp1252(e.nome.toByteArray()); }},
};

// The consultation file on the engine. Its runs of clean notes are its own: a note enters the
// run when its first line is met, a finding on a line drops the pending run without closing
// it, and a note found short at its end leaves the run first.
class EspecieConsulta : public EspecieCritica {
public:
    explicit EspecieConsulta(DiscoConsulta& d) : m_disco(d) {}

    QString tipo() const override { return Tipo; }
    int tr() const override { return DiscoConsulta::TR; }
    ProtocoloCritica protocolo() const override {
        ProtocoloCritica p;
        p.linhaNoContexto = false;
        return p;
    }
    QString arquivoDasOcorrencias(const QString&) const override { return m_disco.NomArq; }

    void inicia(MotorCritica& m) override {
        // Per-run lookups: the validity in years and today.
        m_estado.validade = fValidade(DiscoConsulta::TR, QStringLiteral("Validade"));
        m_estado.hoje = m.hoje();
    }

    void cortaCabecalho(MotorCritica& m, QByteArrayView v, CabecalhoLido& c) override {
        const QByteArray linha = v.toByteArray();
        const char*& rotulo = m.rotulo();
        c.sistema = linha.left(3);
        rotulo = "CpfCgcPrest 4,14";
        c.cgcCpf = TextoDoNumero(Corta(linha, Cab::CgcCpf));
        rotulo = "TipoPrest 27,2";
        m_tipoPrest = QString::fromLatin1(Corta(linha, Cab::TipoPrest));
        rotulo = "QtNotas 18,4";
        c.notas = InteiroEstrito(Corta(linha, Cab::QuantNotas));
        rotulo = "QtLancs 22,5";
        c.lancamentos = InteiroEstrito(Corta(linha, Cab::QuantLanc));
        rotulo = "NomePrest";
        // The name is taken as the header's last characters, the width of its field.
        m_disco.NomePrest = DeCp1252(Direita(linha, Cab::NomePrest025.largura));
        c.nomePrest = m_disco.NomePrest;
        campoArquivo.clear();
        m_estado.cgcCabecalho = c.cgcCpf;
        m_notasCab = c.notas;
        m_lancCab = c.lancamentos;
    }

    std::optional<RecusaCritica> confereCabecalho(MotorCritica& m, const CabecalhoLido& c) override {
        CabecalhoConsulta cab{
            c.sistema, [&] {
                bool ok = false;
                m.passoSimples([&] { ok = ValidaTipo(DiscoConsulta::TR, c.cgcCpf.trimmed(), m_tipoPrest); });
                return ok;
            }};
        return PrimeiraRecusa(std::span<const RegraCabecalho<CabecalhoConsulta>>(CabecalhoConsultaRegras),
                              cab);
    }

    bool ehDesignativo(QByteArrayView linha) override {
        // The line after a designativo is its first line, whatever it holds.
        return !m_primeiraPendente && DoisBytes(Fatia(linha, Des025::Zeros), '0', '0');
    }

    void designativo(MotorCritica& m, QByteArrayView v) override {
        const QByteArray des = v.toByteArray();
        m.passoSimples([&] {
            m_declarada = InteiroEstrito(Corta(des, Des025::QuantLanc));
            m_encontradas = 0;
            m_estado.cgcNota = TextoDoNumero(Corta(des, Des025::CgcCpf));
            // A month that is not a number is an invalid period, not a failure.
            const QByteArrayView mes = Fatia(des, Des025::Mes);
            if (mes.size() == 2 && unsigned(quint8(mes[0])) - unsigned('0') <= 9 &&
                unsigned(quint8(mes[1])) - unsigned('0') <= 9)
                m_estado.mesNota = (mes[0] - '0') * 10 + (mes[1] - '0');
            else
                m_estado.mesNota = int(std::trunc(Val(DeCp1252(Corta(des, Des025::Mes)))));
            m_estado.anoNota = anoCompleto(Fatia(des, Des025::Ano));
            m_disco.NumeroNota = DeCp1252(Corta(des, Des025::Numero));
            m_numeroLido = false;
        });
        // A designativo on the last line ends the file (its note is not counted).
        m_primeiraPendente = true;
    }

    void linha(MotorCritica& m, QByteArrayView v) override {
        if (m_primeiraPendente) {
            m_primeiraPendente = false;
            primeiraLinha(m);
        }
        examinaLinha(m, v);
        // A finding drops the pending run.
        if (m_erroRegistro) {
            m.faixa().inicio.clear();
            m.faixa().fim.clear();
            m_erroRegistro = false;
        }
    }

    void fimItem(MotorCritica& m) override {
        if (m_erroRegistro) {
            m.faixa().inicio.clear();
            m.faixa().fim.clear();
            m_erroRegistro = false;
        }
        // The note that ends: its lines against its declared count. A note found wrong here is
        // the last of the pending run when it was clean so far: it leaves the run first, so it
        // is never also listed as closed.
        if (m_declarada == m_encontradas)
            return;
        FaixaLimpa& f = m.faixa();
        if (!f.inicio.isEmpty()) {
            const QString ultimo = f.fim.isEmpty() ? f.inicio : f.fim;
            if (ultimo == TresDigitos(numeroNota())) {
                if (f.fim.isEmpty())
                    f.inicio.clear();
                else {
                    const qint64 anterior = qint64(std::trunc(Val(f.fim))) - 1;
                    f.fim = anterior == qint64(std::trunc(Val(f.inicio))) ? QString() : TresDigitos(anterior);
                }
            }
        }
        gera1(m, QStringLiteral("A quantidade informada difere da apurada."));
    }

    void fimArquivo(MotorCritica& m, const CabecalhoLido&) override {
        if (m_notasCab != 0)
            gera3(m, QStringLiteral("Número de Notas informado no header difere do apurado."));
        if (m_lancCab != 0)
            gera3(m, QStringLiteral("Total de lançamentos informado no header difere do apurado."));
    }

    QString marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) override {
        m.passoSimples([&] {
            r.enviadas.clear();
            r.naoMarcadas =
                MarcaNotasEnviadas(DiscoConsulta::TR, m_disco.itens, m_disco.carimbosEscritos, &r.enviadas);
        });
        return QString::number(c.notas) + QStringLiteral(" nota(s) e ") + QString::number(c.lancamentos) +
               QStringLiteral(" lançamento(s).") + AvisoNaoMarcadas(false, r.naoMarcadas);
    }

private:
    // Whether the number after `ultimo`, written with three digits, is `numero`; texts of
    // digits are compared as numbers.
    static bool seguinteE(const QString& ultimo, const QString& numero) {
        const std::optional<qint64> u = ValorDosDigitos(ultimo), n = ValorDosDigitos(numero);
        if (u && n && numero.size() == 3)
            return *u + 1 == *n;
        return TresDigitos(qint64(std::trunc(Val(ultimo))) + 1) == numero;
    }

    // The month of the note's dates: the day number of its first day and its length (0 when
    // the note's year and month are not a date's).
    struct MesDasDatas {
        int ano = 0, mes = 0;
        qint64 primeiroDia = 0;
        int dias = -1;
    };
    const MesDasDatas& mesDasDatas() {
        const EstadoConsulta& e = m_estado;
        if (m_mesDatas.dias < 0 || m_mesDatas.ano != e.anoNota || m_mesDatas.mes != e.mesNota) {
            const QDate primeiro(e.anoNota, e.mesNota, 1);
            m_mesDatas.ano = e.anoNota;
            m_mesDatas.mes = e.mesNota;
            m_mesDatas.dias = primeiro.isValid() ? primeiro.daysInMonth() : 0;
            m_mesDatas.primeiroDia = primeiro.isValid() ? primeiro.toJulianDay() : 0;
        }
        return m_mesDatas;
    }

    // The four-digit year of the designativo's two (CompletaAno), worked out again only when
    // the two characters change.
    int anoCompleto(QByteArrayView ano) {
        if (m_anoLido && ano.size() == m_anoTexto.size() &&
            (ano.isEmpty() || std::memcmp(ano.data(), m_anoTexto.constData(), size_t(ano.size())) == 0))
            return m_anoValor;
        m_anoLido = false;
        m_anoValor = int(InteiroEstrito(CompletaAno(QString::fromLatin1(ano.data(), ano.size())).toLatin1()));
        m_anoTexto = ano.toByteArray();
        m_anoLido = true;
        return m_anoValor;
    }

    // The value of the note's number, worked out once per designativo.
    qint64 numeroNota() {
        if (!m_numeroLido) {
            m_numero = qint64(std::trunc(Val(m_disco.NumeroNota)));
            m_numeroLido = true;
        }
        return m_numero;
    }

    // A row of the note, closing the pending run first.
    void gera1(MotorCritica& m, const QString& msg) {
        m.grava(OndeOcorrencia{std::nullopt, std::nullopt, numeroNota(), std::nullopt, std::nullopt}, msg,
                true);
        m_erroRegistro = true;
    }
    // A row of the file.
    void gera3(MotorCritica& m, const QString& msg) {
        m.grava(OndeOcorrencia{}, msg, false);
        m_erroRegistro = true;
    }

    // The note's first line: the note is counted, its designativo checked, and it takes its
    // place in the runs.
    void primeiraLinha(MotorCritica& m) {
        m_ultimaSeq = 0;
        --m_notasCab;
        AchadosCritica& a = m.achados();
        a.onde = OndeOcorrencia{std::nullopt, std::nullopt, numeroNota(), std::nullopt, std::nullopt};
        a.fechaFaixa = true;
        if (AplicaRegras(DesignativoConsultaRegras, a, m_estado))
            m_erroRegistro = true;
        FaixaLimpa& f = m.faixa();
        const QString n3 = TresDigitos(numeroNota());
        if (m_primeiraNota) {
            f.inicio = n3;
            f.fim.clear();
        } else if (m_erroRegistro) {
            // the run is not touched
        } else if (f.inicio.isEmpty()) {
            f.inicio = n3;
        } else {
            const QString ultimo = f.fim.isEmpty() ? f.inicio : f.fim;
            if (seguinteE(ultimo, m_disco.NumeroNota))
                f.fim = n3;
            else {
                m.fechaFaixa();
                f.inicio = n3;
            }
        }
        m_primeiraNota = false;
    }

    void examinaLinha(MotorCritica& m, QByteArrayView v) {
        EstadoConsulta& e = m_estado;
        QByteArrayView matricula;
        m.passoSimples([&] {
            // The labels of the error window are put in place only when a field fails.
            const char* rotulo = "";
            try {
                rotulo = "Referencia 0,2";
                e.seq = int(InteiroEstrito(Fatia(v, Lan025::Sequencia)));
                matricula = Fatia(v, Lan025::Matricula);
                rotulo = "Data 16,2";
                const qint64 dia = InteiroEstrito(Fatia(v, Lan025::Dia));
                const MesDasDatas& mes = mesDasDatas();
                if (dia < 1 || dia > mes.dias) {
                    e.data = QDate();
                    LancaErro(erros::TipoIncompativel,
                              QString::fromLatin1(Fatia(v, Lan025::Dia).toByteArray()));
                }
                e.data = QDate::fromJulianDay(mes.primeiroDia + dia - 1);
            } catch (...) {
                campoArquivo = QString::fromLatin1(rotulo);
                throw;
            }
            if (!campoArquivo.isEmpty())
                campoArquivo.clear();
        });
        // The name is everything from its start on.
        e.nome = v.size() > Lan025::Nome.inicio - 1 ? v.sliced(Lan025::Nome.inicio - 1) : QByteArrayView();
        e.seqForaDeOrdem = m.geracao() ? e.seq != m_ultimaSeq + 1 : e.seq <= m_ultimaSeq;
        e.textoMatricula.clear();
        e.matriculaOk = MatriculaValida(matricula, e.textoMatricula);
        AchadosCritica& a = m.achados();
        a.onde =
            OndeOcorrencia{std::nullopt, std::nullopt, numeroNota(), std::nullopt, qint64(m_ultimaSeq) + 1};
        a.fechaFaixa = false;
        if (AplicaRegras(LinhaConsultaRegras, a, e))
            m_erroRegistro = true;
        ++m_encontradas;
        m_ultimaSeq = e.seq;
        --m_lancCab;
    }

    DiscoConsulta& m_disco;
    EstadoConsulta m_estado;
    QString m_tipoPrest;
    qint64 m_notasCab = 0, m_lancCab = 0;
    qint64 m_declarada = 0, m_encontradas = 0;
    int m_ultimaSeq = 0;
    bool m_primeiraNota = true;
    bool m_primeiraPendente = false;
    bool m_erroRegistro = false;
    qint64 m_numero = 0;
    bool m_numeroLido = false;
    MesDasDatas m_mesDatas;
    QByteArray m_anoTexto;
    int m_anoValor = 0;
    bool m_anoLido = false;
};

} // namespace

ResultadoCritica DiscoConsulta::critica(const QString& caminho, bool geracao) {
    EspecieConsulta especie(*this);
    return MotorCritica(especie, caminho, geracao).executa();
}

} // namespace zub
