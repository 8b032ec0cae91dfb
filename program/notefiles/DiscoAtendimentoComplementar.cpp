#include "program/notefiles/DiscoAtendimentoComplementar.h"

#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/notefiles/ArquivoSMH.h"

#include <cmath>

namespace zub {

namespace {

// ---- the writer ----

void LinhaAtendimento(const Linha& c, NotaEscrita& n) {
    namespace Lan = smh::Lancamento035;
    QByteArray r;
    r.reserve(131);
    // Columns by position: Lote, ValorTotal, ValorMatMed, Sequencia, Matricula, TipoSolic,
    // CodigoSolic, Dia, CodigoAtend, Quantidade, Nome, arquivoPDF.
    PoeSequenciaMatricula(r, c);
    PoeNumero(r, c.inteiro(5, 0), Lan::TipoSolic);
    PoeNumero(r, c.inteiro(6, 0), Lan::CodigoSolic);
    PoeNumero(r, c.inteiro(7, 0), Lan::Dia);
    PoeNumero(r, c.inteiro(8, 0), Lan::CodigoAtend);
    PoeNumero(r, c.inteiro(9, 0), Lan::Quantidade);
    PoeTextoColuna(r, c, 10, Lan::Nome.largura);
    r.append(ParaCp1252(NomeDoArquivo(c.texto(11, QString()))));
    n.linhas.append(std::move(r));
}

QByteArray DesignativoAtendimento(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& n) {
    namespace Des = smh::Designativo035;
    QByteArray des;
    des.reserve(81);
    des.append("0035");
    PoeNumero(des, n.linhas.size(), Des::QuantLanc);
    PoeDocumento(des, sCGCPrestador);
    PoeNumero(des, EmCentavos(n.valorTotal), Des::ValorTotal);
    PoeNumero(des, EmCentavos(n.valorMatMed), Des::ValorMatMed);
    PoeNumero(des, iTipoPrestador, Des::TipoPrest);
    PoePeriodoNumero(des, d, it, Des::Numero.largura);
    PoeEmBranco(des, Des::Filler);
    return des;
}

// ---- the critique ----

class RegrasAtendimento : public RegrasCritica {
public:
    int tr() const override { return 35; }
    QString tipo() const override { return QStringLiteral("035"); }
    RecusaCabecalho recusa() const override { return RecusaCabecalho::ComLinhas; }
    QString mensagemCpfInvalido() const override {
        return QStringLiteral("CNPJ ou CPF do Prestador não é válido.");
    }

    void cortaDesignativo(const QByteArray& l, DesignativoLido& d, const char*& rotulo) const override {
        namespace Des = smh::Designativo035;
        constexpr smh::Campo Periodo = smh::Ate(Des::Mes, Des::Ano, "Periodo");
        cortaZerosTR(l, d, rotulo);
        rotulo = "QuantLanc 5,2";
        d.quantLanc = InteiroEstrito(Fatia(l, Des::QuantLanc));
        rotulo = "CgcCpf 7,14";
        d.cgcCpf = TextoDoNumero(Fatia(l, Des::CgcCpf).toByteArray());
        rotulo = "ValorTotal, 21,13";
        d.valorTotal = ZeroMaisCampo(Fatia(l, Des::ValorTotal));
        rotulo = "ValorMatMed 34,9";
        d.valorMatMed = ZeroMaisCampo(Fatia(l, Des::ValorMatMed));
        rotulo = "TipoPrest 43,2";
        const QByteArrayView tipo = Fatia(l, Des::TipoPrest);
        d.tipoPrest = QString::fromLatin1(tipo.data(), tipo.size());
        rotulo = "Periodo, 45,4";
        CortaPeriodo(Fatia(l, Periodo), d);
        rotulo = "NumeroNota 49,5";
        d.numero = Fatia(l, Des::Numero).toByteArray();
    }

    void verificaDesignativo(const ContextoCritica& c, const NotaCriticada& n, Falhas& f) const override {
        const DesignativoLido& d = n.des;
        verificaZerosTR(d, f);
        if (d.cgcCpf != c.cgcCabecalho)
            f.falha(QStringLiteral("O CGC/CPF do designativo difere do CGC/CPF do cabeçalho."));
        if (d.quantLanc < 1)
            f.falha(QStringLiteral("Quantidade de lançamentos informada inválida."));
        verificaTipoValor(c, d, f);
        if (d.valorMatMed < 0 || d.valorMatMed >= d.valorTotal)
            f.falha(QStringLiteral("Valor de Material e Medicamentos informado inválido."));
    }

    void cortaLinha(QByteArrayView l, LinhaLida& r, const char*& rotulo) const override {
        namespace Lan = smh::Lancamento035;
        cortaSeqMatricula(l, r, rotulo);
        rotulo = "TipoSolic 16,2";
        r.tipoSolic = Fatia(l, Lan::TipoSolic);
        rotulo = "CrmCro 18,6";
        r.codigoSolic = Fatia(l, Lan::CodigoSolic);
        rotulo = "Dia 24,2";
        r.dia = ZeroMaisCampo(Fatia(l, Lan::Dia));
        rotulo = "CodHono 26,8";
        r.codigoAtend = Fatia(l, Lan::CodigoAtend);
        rotulo = "Quantidade 34,5";
        r.quantidade = ZeroMaisCampo(Fatia(l, Lan::Quantidade));
        rotulo = "NomeBenef, 39,43";
        r.nome = Fatia(l, Lan::Nome);
    }

    void verificaLinha(const ContextoCritica& c, const LinhaLida& l, NotaCriticada& n,
                       Falhas& f) const override {
        verificaInicioLinha(l, n, f);
        if (l.tipoSolic != "00" && l.tipoSolic != "02")
            f.falha(QStringLiteral("Tipo de solicitante inválido."));
        if (!NumeroNaoNulo(l.codigoSolic))
            f.falha(QStringLiteral("Código do solicitante inválido."));
        if (c.naLista(l.codigoAtend)) {
            if (n.des.valorMatMed == 0)
                f.falha(QStringLiteral(
                    "Código de Honorários incompatível com Valor de Material e Medicamentos."));
            else
                n.linhaMatMed = true;
        }
        verificaNome(l, f);
    }

    void fimNota(const NotaCriticada& n, Falhas& f) const override {
        verificaLancamentos(n, f);
        if (n.des.valorMatMed != 0 && !n.linhaMatMed)
            f.falha(QStringLiteral("Valor de Material e Medicamentos inválido no lote."));
    }

    QString contagens(qint64 notas, qint64 lancamentos) const override {
        return ContagensComZeros(notas, lancamentos);
    }
};

} // namespace

bool DiscoAtendimentoComplementar::Seleciona(const QString& caminho) {
    static const ModeloEscrita modelo{
        QStringLiteral("SELECT d.Numero, (SELECT COUNT(*) FROM NotaLan35 l WHERE l.Lote = d.Lote AND "
                       "l.Tmp = d.Tmp) AS QuantLanc FROM NotaDes d WHERE d.Tmp = 0 AND d.TR = 35 AND "
                       "d.Mes = ? AND d.Ano = ? AND d.Numero IN (SELECT value FROM json_each(?)) "
                       "ORDER BY d.Numero"),
        QStringLiteral("SELECT l.Lote, d.ValorTotal, d.ValorMatMed, l.Sequencia, l.Matricula, l.TipoSolic, "
                       "l.CodigoSolic, l.Dia, l.CodigoAtend, l.Quantidade, l.Nome, l.arquivoPDF, d.CtrDatAlt "
                       "FROM NotaDes d "
                       "JOIN NotaLan35 l ON l.Lote = d.Lote AND l.Tmp = d.Tmp WHERE d.Tmp = 0 AND d.TR = 35 "
                       "AND d.Lote IN (SELECT value FROM json_each(?)) ORDER BY l.Lote, l.Tmp, l.Sequencia"),
        45,
        QStringLiteral("Atendimento Complementar"),
        LinhaAtendimento,
        DesignativoAtendimento,
        QStringLiteral("035"),
    };
    return EscreveNotas(*this, modelo, caminho);
}

const RegrasCritica& DiscoAtendimentoComplementar::regras() const {
    static const RegrasAtendimento r;
    return r;
}

} // namespace zub
