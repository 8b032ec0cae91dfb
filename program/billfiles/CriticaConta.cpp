// The bill critique: the header, the designativos of bills and sheets, the lines of each
// group, the counts and sums compared at the end of each group, bill and file, the rows of
// Ocorrencia, and the outcome.
#include "program/billfiles/ConsultasCritica.h"
#include "program/billfiles/DiscoConta.h"

#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/ArquivoSMH.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoNota.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace zub {

namespace {

// The user gave up on a step in the error window: the critique ends without an outcome.
struct Abandono {};
// Cancel was pressed: the critique ends at once, keeping its rows.
struct Cancelado {};

std::string_view Vista(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

bool Brancos(QByteArrayView v, qsizetype n) {
    if (v.size() != n)
        return false;
    for (char c : v)
        if (c != ' ')
            return false;
    return true;
}

// The numeric value of the leading characters (Val); 0 when there is none.
qint64 ValorDe(QByteArrayView v) {
    // The common cases read at once: blanks, then digits, then blanks (an amount, a field of
    // zeros, a blank field).
    qsizetype i = 0;
    const qsizetype n = v.size();
    while (i < n && v.at(i) == ' ')
        ++i;
    qint64 r = 0;
    const qsizetype inicio = i;
    while (i < n && i - inicio < 18 && v.at(i) >= '0' && v.at(i) <= '9')
        r = r * 10 + (v.at(i++) - '0');
    while (i < n && v.at(i) == ' ')
        ++i;
    if (i == n)
        return r;
    return qint64(std::trunc(comum::Val(Vista(v))));
}

// An amount in cents: the text "0" followed by the field; blanks around are allowed, anything
// else than digits raises 13.
qint64 Quantia(QByteArrayView v) {
    qint64 r = 0;
    for (const char c : SemEspacos(v)) {
        if (c < '0' || c > '9' || r > (qint64(1) << 58))
            LancaErro(erros::TipoIncompativel, QString::fromLatin1(v.data(), v.size()));
        r = r * 10 + (c - '0');
    }
    return r;
}

// Whether a field holds only blanks: plain spaces compared at once, anything else as
// CampoEmBranco sees it.
bool EmBranco(QByteArrayView v) {
    static const QByteArray espacos(256, ' ');
    qsizetype i = 0;
    while (i < v.size()) {
        const qsizetype n = std::min<qsizetype>(v.size() - i, espacos.size());
        if (std::memcmp(v.data() + i, espacos.constData(), size_t(n)) != 0)
            return CampoEmBranco(v);
        i += n;
    }
    return true;
}

// A field of zeros and blanks only, whose numeric value is 0.
bool ZerosOuBrancos(QByteArrayView v) {
    for (char c : v)
        if (c != '0' && c != ' ')
            return false;
    return true;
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

// A ddmmyy date of a designativo, the year widened by CompletaAno; nothing when it is not a
// date.
std::optional<QDate> DataDdMmAa(QByteArrayView v) {
    if (v.size() != 6 || !SoDigitos(v))
        return std::nullopt;
    const int dia = (v.at(0) - '0') * 10 + (v.at(1) - '0');
    const int mes = (v.at(2) - '0') * 10 + (v.at(3) - '0');
    const int ano = CompletaAno(QString::fromLatin1(v.sliced(4, 2).toByteArray())).toInt();
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// A date as one number, yyyymmdd, for comparisons; 0 for none.
int Dia(const std::optional<QDate>& d) {
    return d ? d->year() * 10000 + d->month() * 100 + d->day() : 0;
}

// A day and month of two digits each in a year, as yyyymmdd; nothing when not a date.
std::optional<int> DataDiaMes(QByteArrayView dia, QByteArrayView mes, int ano) {
    if (dia.size() != 2 || mes.size() != 2 || !SoDigitos(dia) || !SoDigitos(mes) || ano < 1)
        return std::nullopt;
    const int m = (mes.at(0) - '0') * 10 + (mes.at(1) - '0');
    const int d = (dia.at(0) - '0') * 10 + (dia.at(1) - '0');
    if (!QDate::isValid(ano, m, d))
        return std::nullopt;
    return ano * 10000 + m * 100 + d;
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
        if (m_temUltima && chave == m_ultimaChave)
            return m_ultimaResposta;
        auto it = m_respostas.constFind(chave);
        if (it == m_respostas.constEnd())
            it = m_respostas.insert(chave, calcula());
        m_temUltima = true;
        m_ultimaChave = chave;
        m_ultimaResposta = *it;
        return m_ultimaResposta;
    }
    // The same keyed by a field of exactly eight bytes; any other field is not kept.
    template <class F> bool perguntaCampo(QByteArrayView campo, F&& calcula) {
        if (campo.size() != 8)
            return calcula();
        quint64 chave = 0;
        for (qsizetype i = 0; i < 8; ++i)
            chave |= quint64(quint8(campo.at(i))) << (8 * i);
        return pergunta(chave, std::forward<F>(calcula));
    }

private:
    QHash<quint64, bool> m_respostas;
    bool m_temUltima = false;
    quint64 m_ultimaChave = 0;
    bool m_ultimaResposta = false;
};

// A field of up to two characters zero-filled to two (CompletaZeros of its trimmed text).
struct Dois {
    char c[2];
    QByteArrayView vista() const { return QByteArrayView(c, 2); }
    bool zeros() const { return c[0] == '0' && c[1] == '0'; }
};
Dois Zeros2(QByteArrayView v) {
    const QByteArrayView t = v.trimmed();
    if (t.size() >= 2)
        return Dois{{t.at(0), t.at(1)}};
    return t.isEmpty() ? Dois{{'0', '0'}} : Dois{{'0', t.at(0)}};
}

} // namespace

// ---------------------------------------------------------------------------------------

ResultadoCritica DiscoConta::Critica(QString& caminho) {
    m_resultado = ResultadoCritica{};
    m_resultado = critica(caminho, !progresso().bSomenteCritica);
    return m_resultado;
}

ResultadoCritica DiscoConta::critica(const QString& caminho, bool geracao) {
    namespace Des = smh::DesignativoConta;
    namespace Fol = smh::DesignativoFolha;
    namespace Lan = smh::LancamentoConta;
    namespace Antigo = smh::LancamentoContaAntigo;
    Progresso& p = progresso();
    const QString rotina = QStringLiteral("Critica");
    const QString caminhoArq = caminho;
    ResultadoCritica res;
    const TipoConta& t = tipo();
    const QByteArray trConta = QByteArray::number(t.tr);
    const QByteArray trDesp = QByteArray::number(t.trDespesas);
    const QByteArray trServ = QByteArray::number(t.trServicos);
    const QDate hoje = relogio().hoje();

    std::optional<LeituraSMH> arquivo;
    std::optional<GravaOcorrencias> rows;
    // The line under test and the label of the field being cut: handed to the error window
    // only when a step fails.
    QByteArray linha;
    const char* rotulo = "";
    const auto passo = [&](auto&& f) {
        const bool ok = Tenta(rotina, [&] {
            try {
                f();
            } catch (...) {
                linhaArquivo = DeCp1252(linha);
                campoArquivo = QString::fromLatin1(rotulo);
                throw;
            }
        });
        if (!ok)
            throw Abandono{};
        rotulo = "";
    };

    try {
        // Only this run's outcome may leave a marker.
        passo([&] { RemoveMarcador(caminhoArq, extensao()); });
        passo([&] { arquivo.emplace(caminhoArq); });
        p.defineCaption(QStringLiteral("Verificando Arquivo"));
        p.defineMinimo(0);
        p.defineValor(0);
        p.defineMaximo(double(arquivo->tamanho()));

        qint64 lidas = 0;
        // The next line, cleaned, into `l` (its storage reused); false at the end of the file.
        // An empty line is returned as it is.
        const auto le = [&](QByteArray& l) -> bool {
            bool ha = false;
            passo([&] { ha = arquivo->proxima(l); });
            if (!ha)
                return false;
            if (!l.isEmpty())
                LimpaLinha(l);
            p.Atualiza(qint32(std::min<qsizetype>(l.size(), 0x7fffffff)));
            p.Refresh();
            if (p.bCancel)
                throw Cancelado{};
            if (++lidas % 20 == 0) {
                p.Atualiza(0);
                if (p.bCancel)
                    throw Cancelado{};
            }
            return true;
        };

        // The header.
        if (!le(linha))
            linha.clear();
        ListasCritica listas;
        TabelasCodigos tabelas;
        passo([&] {
            listas.carrega(t.tr);
            tabelas.carrega();
        });
        CabecalhoLido lido;
        passo([&] { CortaCabecalho(linha, lido, rotulo); });
        const QByteArray& sistema = lido.sistema;
        const QString& cgcCabecalho = lido.cgcCpf;
        const QString& nomePrest = lido.nomePrest;
        const qint64 notasCab = lido.notas, lancCab = lido.lancamentos;
        campoArquivo.clear();

        res.notas = notasCab;
        res.lancamentos = lancCab;
        const QString mensagemInconsistente = MensagemInconsistencias(caminhoArq);

        passo([&] {
            rows.emplace(wsPadrao, bdPrestador, caminhoArq, t.tr, hoje);
            rows->definePrestador(nomePrest);
            rows->esvazia();
        });

        // The header's tests: the first failure is the one row of the run.
        const auto recusaCabecalho = [&](const QString& msg) {
            passo([&] { rows->grava(t.tr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, msg); });
            p.Hide();
            arquivo->fecha();
            passo([&] { rows->confirma(); });
            res.modo = 2;
            res.mensagem = mensagemInconsistente;
        };
        if (sistema != "SMH") {
            recusaCabecalho(QStringLiteral("Cabeçalho do arquivo não é válido."));
            return res;
        }
        if (!DocumentoValido(qint64(std::trunc(Val(cgcCabecalho))))) {
            recusaCabecalho(QStringLiteral("CGC ou CPF do Prestador não é válido."));
            return res;
        }
        if (const QString falha = FalhaContagensCabecalho(notasCab, lancCab); !falha.isEmpty()) {
            recusaCabecalho(falha);
            return res;
        }

        // ---- run state ----
        bool arquivoLimpo = true;
        bool esperaConta = true; // the record-kind state: a bill expected, or its sheets allowed
        bool contaLimpa = false;
        QString faixaIni, faixaFim;
        qint64 contasContadas = 0, linhasContadas = 0;
        std::vector<bool> numerosVistos(100000, false);
        QSet<QByteArray> outrosNumeros;
        QByteArray ultimoDaLista;
        int ultimaFolhaDesp = 0, ultimaFolhaServ = 0;

        // The current designativo.
        QByteArray desTR, desFolha, desNota;
        qint64 desTRNum = 0, desFolhaNum = 0, desNotaNum = 0;
        std::optional<QDate> desInicio;
        int anoInicio = 0, diaInicio = 0; // its year, and the date as yyyymmdd
        // The current bill.
        QByteArray contaMatricula, contaPrest, contaTP;
        std::optional<QDate> contaInicio, contaFim;
        int diaFim = 0; // the bill's end as yyyymmdd
        qint64 contaTotal = 0, contaHon = 0, contaDesp = 0, contaServ = 0;
        qint64 folDespIni = 0, folDespFim = 0, folServIni = 0, folServFim = 0;
        qint64 somaDeclarados = 0, somaFolhasDesp = 0, somaFolhasServ = 0, somaHonorarios = 0;
        // The current group.
        int ultimaSeq = 0;
        QHash<QByteArray, bool> tiposValidos;
        Memoria docs, mod11;
        QByteArray ultimoCgc;
        qint64 ultimoCgcValor = 0;
        bool ultimoCgcOk = false;

        const auto geraErro = [&](const QString& msg) {
            passo([&] {
                rows->fechaNotas(faixaIni, faixaFim, int(desTRNum));
                rows->grava(int(desTRNum), desFolhaNum, desNotaNum, std::nullopt, std::nullopt, msg);
            });
            contaLimpa = false;
        };
        const auto geraErro2 = [&](const QString& msg) {
            passo([&] {
                rows->fechaNotas(faixaIni, faixaFim, int(desTRNum));
                rows->grava(int(desTRNum), desFolhaNum, desNotaNum, std::nullopt, ultimaSeq, msg);
            });
            contaLimpa = false;
        };
        const auto gravaCabecalho = [&](const QString& msg) {
            passo([&] { rows->grava(t.tr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, msg); });
            arquivoLimpo = false;
        };

        // ---- the test of one line of the group ----
        enum class Grupo { Honorarios, Despesas, Outro };
        qint64 grupoLinhas = 0, grupoSoma = 0, grupoMatMed = 0;
        const auto examinaLinha = [&](Grupo g) {
            const QByteArrayView v(linha);
            int ref = 0, folha = 0;
            qint64 dias = 0, ocorr = 0, valor = 0, trLinha = 0;
            QByteArrayView brasindice, unidade, filler;
            passo([&] {
                rotulo = "Ref 14,2";
                ref = int(Inteiro2(Fatia(v, Lan::Ref)));
                rotulo = "TR 16,2";
                trLinha = Inteiro2(Fatia(v, Lan::TR));
                rotulo = "Folha 18,2";
                folha = int(Inteiro2(Fatia(v, Lan::Folha)));
                rotulo = "Dias 46,2";
                dias = Inteiro2(Fatia(v, Lan::Dias));
                rotulo = "OcorrDias 48,5";
                ocorr = Quantia(Fatia(v, Lan::OcorrDias));
                rotulo = "Valor 59,11";
                valor = ValorDe(Fatia(v, Lan::Valor));
            });
            // The layout: the older one when nothing but blanks follows the 84th character.
            const bool antigo =
                EmBranco(v.size() > Antigo::Filler.inicio - 1 ? v.sliced(Antigo::Filler.inicio - 1)
                                                              : QByteArrayView());
            if (antigo) {
                brasindice = Fatia(v, Antigo::Brasindice);
                unidade = Fatia(v, Antigo::UnidadeMedida);
                filler = v.size() > 74 ? v.sliced(v.size() - 74) : v;
            } else {
                brasindice = Fatia(v, Lan::Brasindice);
                unidade = Fatia(v, Lan::UnidadeMedida);
                filler = v.size() > 73 ? v.sliced(v.size() - 73) : v;
            }
            const QByteArrayView codigo = Fatia(v, Lan::Codigo);
            const QByteArrayView aux = Fatia(v, Lan::Aux);
            const QByteArrayView vias = Fatia(v, Lan::ViasAcesso);
            const QByteArrayView urgencia = Fatia(v, Lan::Urgencia);

            // L1
            if (!Brancos(Fatia(v, Lan::Espacos), Lan::Espacos.largura))
                geraErro2(QStringLiteral("Caracteres inválidos no início do registro."));
            // L2
            const int maxSeq = g == Grupo::Honorarios ? 52 : g == Grupo::Despesas ? 25 : 23;
            if (ref <= ultimaSeq || ref < 1 || ref > maxSeq)
                geraErro2(QStringLiteral("Referência inválida."));
            else
                ultimaSeq = ref;
            // L3
            if (folha != desFolhaNum)
                geraErro2(QStringLiteral("Número de Folha inválido."));
            // L4, L5
            const auto periodo = DataDiaMes(Fatia(v, Lan::DiaInicio), Fatia(v, Lan::MesInicio), anoInicio);
            if (!periodo) {
                geraErro2(QStringLiteral("Período inválido."));
            } else {
                const auto dentro = [&](int d) {
                    return desInicio && contaFim && d >= diaInicio && d <= diaFim;
                };
                bool ok = dentro(*periodo);
                if (!ok && contaFim) {
                    const auto outro =
                        DataDiaMes(Fatia(v, Lan::DiaInicio), Fatia(v, Lan::MesInicio), diaFim / 10000);
                    ok = outro && dentro(*outro);
                }
                if (!ok)
                    geraErro2(QStringLiteral("Período fora do intervalo."));
            }
            // L6
            // The lines of a bill mostly repeat one document: its bytes as the line before's
            // give the same answer.
            const QByteArrayView cgc = Fatia(v, Lan::CGCCPF);
            if (cgc != QByteArrayView(ultimoCgc)) {
                ultimoCgc = cgc.toByteArray();
                ultimoCgcValor = ValorDe(cgc);
                ultimoCgcOk =
                    docs.pergunta(quint64(ultimoCgcValor), [&] { return DocumentoValido(ultimoCgcValor); });
            }
            const qint64 cgcValor = ultimoCgcValor;
            const bool cgcOk = ultimoCgcOk;
            if (trLinha != t.trDespesas ? !cgcOk : (cgcValor != 0 && !cgcOk))
                geraErro2(QStringLiteral("CGC ou CPF no lançamento inválido."));
            // L7
            const bool codigoOk = mod11.perguntaCampo(codigo, [&] {
                try {
                    return ConfereDigitoMod11(QString::fromLatin1(codigo.toByteArray()), true);
                } catch (const std::exception&) {
                    return false;
                }
            });
            if (!codigoOk)
                geraErro2(QStringLiteral("Código de Honorário inválido."));
            // L8, L9
            if (dias < 0)
                geraErro2(QStringLiteral("Quantidade de ocorrências inválida."));
            if (ocorr < 0)
                geraErro2(QStringLiteral("Número de Ocorrências Diárias inválido."));
            // L10, L11
            if (!CampoEmBranco(unidade) && unidade != QByteArrayView("000")) {
                const int codUnidade =
                    SoDigitos(unidade) && unidade.size() == 3 ? int(ValorDe(unidade)) : 1000;
                if (CampoEmBranco(brasindice) || brasindice == QByteArrayView("0000000000000"))
                    geraErro2(QStringLiteral("Unid medida em lançamento sem Brasindice."));
                else if (!tabelas.ExisteUnidade(codUnidade))
                    geraErro2(QStringLiteral("Unidade de medida inválida."));
            }
            // L12-L14
            if (g == Grupo::Honorarios) {
                const Dois auxZ = Zeros2(aux);
                ListaCodigosCritica& listaAux = ref == 1 ? listas.auxiliaresAtivos : listas.auxiliares;
                if (!listaAux.contem(auxZ.vista()))
                    geraErro2(QStringLiteral("Médico Auxiliar inválido."));
                if (!listas.viasAcesso.contem(Zeros2(vias).vista()))
                    geraErro2(QStringLiteral("Indicador de Vias de Acesso inválido."));
                if (valor == 0)
                    geraErro2(QStringLiteral("Valor de lançamento inválido."));
            } else {
                if (!Zeros2(aux).zeros() || !Zeros2(vias).zeros())
                    geraErro2(QStringLiteral("Indicador de Auxiliares e de Vias de Acesso inválidos."));
            }
            // L15
            if (!listas.urgencias.contem(urgencia))
                geraErro2(QStringLiteral("Indicador de Urgência inválido."));
            // L16
            if (g == Grupo::Despesas && codigo == QByteArrayView("00000701")) {
                QString bi = DeCp1252(brasindice.toByteArray());
                if (!tabelas.ExisteBrasIndice(bi))
                    geraErro2(QStringLiteral("Código do BrasIndice não existe."));
            } else if (!ZerosOuBrancos(brasindice) && ValorDe(brasindice) != 0) {
                geraErro2(QStringLiteral("Caracteres inválidos no final do registro."));
            }
            // L17 (an older-layout line of 158 characters or more has its filler within the
            // blanks already seen after the 84th)
            if (!(antigo && v.size() >= 158) && !EmBranco(filler))
                geraErro2(QStringLiteral("Caracteres inválidos no final do registro."));
            ++grupoLinhas;
            grupoSoma += valor;
            // L18
            if (valor <= 0)
                geraErro2(QStringLiteral("O valor do lançamento é zero."));
            if (g == Grupo::Honorarios || (g == Grupo::Despesas && listas.matMedDespesas.contem(codigo)) ||
                (desTR == trServ && listas.matMedServicos.contem(codigo)))
                grupoMatMed += valor;
        };

        // ---- the designativos ----
        // The line read ahead: the designativo that ends the lines of a group.
        QByteArray atual;
        bool haAtual = le(atual);
        while (haAtual && !atual.isEmpty()) {
            linha = atual;
            const QByteArrayView v(linha);
            const bool ehConta = Fatia(v, Des::TR) == QByteArrayView(trConta);
            if (ehConta) {
                contaLimpa = true;
                somaDeclarados = somaFolhasDesp = somaFolhasServ = somaHonorarios = 0;
            }
            QByteArrayView espacos, ref, matricula, cid, prest, tp, mc, nroGA, nroNota;
            qint64 quantLanc = 0, fdIni = 0, fdFim = 0, fsIni = 0, fsFim = 0;
            passo([&] {
                rotulo = "Espacos 0,13";
                espacos = Fatia(v, Des::Espacos);
                rotulo = "Ref 14,2";
                ref = Fatia(v, Des::Ref);
                rotulo = "TR 16,2";
                desTR = Fatia(v, Des::TR).toByteArray();
                rotulo = "Folha 18,2";
                desFolha = Fatia(v, Des::Folha).toByteArray();
                rotulo = "Matricula 20,13";
                matricula = Fatia(v, Des::Matricula);
                rotulo = "CID 33,6";
                cid = Fatia(v, Des::CID);
                rotulo = "QuantLanc 39,2";
                quantLanc = ValorDe(Fatia(v, Des::QuantLanc));
                rotulo = "CodigoPrest 41,6";
                prest = Fatia(v, Des::CodigoPrest);
                rotulo = "TP 47,2";
                tp = Fatia(v, Des::TP);
                rotulo = "MC 49,1";
                mc = Fatia(v, Des::MC);
                rotulo = "NroGA 62,6";
                nroGA = Fatia(v, Des::NroGA);
                rotulo = "NroNota 68,5";
                nroNota = Fatia(v, Des::NroNota);
                desNota = nroNota.toByteArray();
                rotulo = "FolDespIni 86,2";
                fdIni = ValorDe(Fatia(v, Des::FolDespIni));
                rotulo = "FolDespFim 88,2";
                fdFim = ValorDe(Fatia(v, Des::FolDespFim));
                rotulo = "FolServIni 103,2";
                fsIni = ValorDe(Fatia(v, Des::FolServIni));
                rotulo = "FolServFim 105,2";
                fsFim = ValorDe(Fatia(v, Des::FolServFim));
            });
            desTRNum = ValorDe(desTR);
            desFolhaNum = ValorDe(desFolha);
            desNotaNum = ValorDe(desNota);
            ultimaSeq = 0;

            // The start date (kept from the designativo before when unreadable).
            if (const auto d = DataDdMmAa(Fatia(v, Des::DataInicio)))
                desInicio = d;
            else
                geraErro(QStringLiteral("Data inicial inválida."));
            anoInicio = desInicio ? desInicio->year() : 0;
            diaInicio = Dia(desInicio);
            if (desTR == "75" || desTR == "85")
                contaInicio = desInicio;
            else if ((desTR == "76" || desTR == "86") && desInicio != contaInicio)
                geraErro(QStringLiteral("Dt inicial TR76/86 diferente da TR75/85."));

            const bool ehDesp = desTR == trDesp;
            const bool ehServ = desTR == trServ;
            qint64 totalFolha = 0, matMedFolha = 0, honDeclarado = 0;
            if (ehConta) {
                passo([&] {
                    rotulo = "TotalServicos 107,13";
                    contaServ = Quantia(Fatia(v, Des::TotalServicos));
                    rotulo = "TotalDespesas 90,13";
                    contaDesp = Quantia(Fatia(v, Des::TotalDespesas));
                    rotulo = "DataFim 56,6";
                });
                if (const auto d = DataDdMmAa(Fatia(v, Des::DataFim)))
                    contaFim = d;
                else
                    geraErro(QStringLiteral("Data final inválida."));
                diaFim = Dia(contaFim);
                passo([&] {
                    rotulo = "ValorTotal 73,13";
                    contaTotal = Quantia(Fatia(v, Des::ValorTotal));
                    rotulo = "ValorHonorarios 120,13";
                    contaHon = Quantia(Fatia(v, Des::ValorHonorarios));
                });
                folDespIni = fdIni;
                folDespFim = fdFim;
                folServIni = fsIni;
                folServFim = fsFim;
                honDeclarado = contaHon;
                contaMatricula = matricula.toByteArray();
                contaPrest = prest.toByteArray();
                contaTP = tp.toByteArray();
            } else if (ehDesp || ehServ) {
                const QByteArrayView total = Fatia(v, Fol::ValorFolha);
                const QByteArrayView matMed = Fatia(v, Fol::ValorMatMed);
                passo([&] {
                    rotulo = ehDesp ? "ValorDespesas 120,13" : "ValorServicos 120,13";
                    totalFolha = Quantia(total);
                    rotulo = "ValorMatMed 133,13";
                    matMedFolha = Quantia(matMed);
                });
                if (total.size() != 13 || total.trimmed().size() != 13)
                    geraErro(QStringLiteral("Total de despesas da folha inválido."));
                if (matMed.size() != 13 || matMed.trimmed().size() != 13)
                    geraErro(QStringLiteral("Total materiais/medic. da folha inválido."));
            }

            // ---- designativo checks ----
            const bool folha = !ehConta;
            if (!Brancos(espacos, 13)) // D1
                geraErro(QStringLiteral("Caracteres inválidos no início do registro."));
            if (ref != QByteArrayView("00")) // D2
                geraErro(QStringLiteral("Registro de designativo não encontrado."));
            { // D3
                static const QByteArray tipos[] = {"75", "76", "77", "85", "86", "87"};
                bool conhecido = false;
                for (const QByteArray& x : tipos)
                    conhecido = conhecido || desTR == x;
                if (!conhecido || (ehConta && !esperaConta) || ((ehDesp || ehServ) && esperaConta))
                    geraErro(QStringLiteral("Tipo de registro inválido."));
            }
            if ((ehConta && desFolha != "00") || (folha && desFolha == "00")) // D4
                geraErro(QStringLiteral("Número de folha inválido."));
            { // D5
                QString texto;
                if (!MatriculaValida(matricula, texto))
                    geraErro(QStringLiteral("Número de Matrícula inválido."));
            }
            if (folha && matricula != QByteArrayView(contaMatricula)) // D6
                geraErro(QStringLiteral("Mtrícula diferente do cabeçalho de honorário."));
            if (ehConta && tabelas.SemCID()) // D7, before the disease-code list is imported
                geraErro(TextoCIDNaoInstalado());
            else if (ehConta ? !tabelas.ExisteCID(DeCp1252(cid.toByteArray()).toUpper())
                             : !Brancos(cid, 6)) // D7
                geraErro(QStringLiteral("Código do CID inválido."));
            if (ehConta ? (quantLanc > listas.sequencia || quantLanc < 0)
                        : (quantLanc > (ehDesp ? 25 : 23) || quantLanc < 1)) // D8
                geraErro(QStringLiteral("Quantidade de lançamentos informada inválida."));
            if (ehConta) { // D9
                if (!ConfereDigitoMod10(QString::fromLatin1(prest.toByteArray())))
                    geraErro(QStringLiteral("Código do Prestador de Serviços inválido."));
            } else if (prest != QByteArrayView(contaPrest)) {
                geraErro(QStringLiteral("Código do Prestador diferente da Nota de Honorários."));
            }
            if (ehConta) { // D10
                const QByteArray tpb = tp.toByteArray();
                auto it = tiposValidos.constFind(tpb);
                if (it == tiposValidos.constEnd()) {
                    bool ok = false;
                    passo([&] { ok = ValidaTipo(t.tr, cgcCabecalho, QString::fromLatin1(tpb)); });
                    it = tiposValidos.insert(tpb, ok);
                }
                if (!*it)
                    geraErro(QStringLiteral("Tipo de Prestador de Serviço inválido."));
            } else if (tp != QByteArrayView(contaTP)) {
                geraErro(QStringLiteral("Tipo de Prestador diferente da Nota de Honorários."));
            }
            if (ehConta ? !listas.motivos.contem(mc) : mc != QByteArrayView(" ")) // D11
                geraErro(QStringLiteral("Motivo da Cobrança inválido."));
            if (desInicio && *desInicio > hoje) // D12
                geraErro(QStringLiteral("Data Inicial inválida."));
            if (ehConta && contaInicio && contaFim && *contaFim < *contaInicio) // D13
                geraErro(QStringLiteral("Data Final inválida."));
            if (ehConta) { // D14
                if (nroGA.trimmed().size() != nroGA.size() || !SoDigitos(nroGA) || ValorDe(nroGA) == 0)
                    geraErro(QStringLiteral("Número da GA inválido."));
            } else if (!Brancos(Fatia(v, Fol::Brancos56), Fol::Brancos56.largura)) {
                geraErro(QStringLiteral("Caracteres inválidos na posição de 56 a 67."));
            }
            if (CampoEmBranco(nroNota)) { // D15
                geraErro(QStringLiteral("Número da Nota inválido."));
            } else if (ehConta) { // D16
                bool repetido;
                if (nroNota.size() == 5 && SoDigitos(nroNota)) {
                    const auto i = size_t(ValorDe(nroNota));
                    repetido = numerosVistos[i];
                    numerosVistos[i] = true;
                } else {
                    repetido = outrosNumeros.contains(desNota);
                    outrosNumeros.insert(desNota);
                }
                if (repetido)
                    geraErro(QStringLiteral("Número da Nota repetido."));
                else
                    ultimoDaLista = desNota;
            } else if (nroNota != QByteArrayView(ultimoDaLista)) {
                geraErro(QStringLiteral("Número da Nota diferente da Nota de Hnorários."));
            }
            if (ehConta) {
                if (contaTotal < 0 || (contaTotal == 0 && quantLanc >= 1)) // D17
                    geraErro(QStringLiteral("Valor Total informado inválido."));
                if (fdIni < 0) // D18
                    geraErro(QStringLiteral("Número da Folha Inicial de Despesas informado inválido."));
                if (fdFim < 0 || fdFim < fdIni) // D19
                    geraErro(QStringLiteral("Número da Folha Final de Despesas informado inválido."));
                if (contaDesp < 0 || fdIni < 0 || (contaDesp == 0 && fdIni >= 1) ||
                    (contaDesp > 0 && fdIni == 0))
                    geraErro(QStringLiteral("Valor de Despesas informado inválido.")); // D20
                if (fsIni < 0)                                                         // D21
                    geraErro(QStringLiteral("Número da Folha Inicial de Serviços informado inválido."));
                if (fsFim < 0 || fsFim < fsIni) // D22
                    geraErro(QStringLiteral("Número da Folha Final de Serviços informado inválido."));
                if (contaServ < 0 || fsIni < 0 || (contaServ == 0 && fsIni >= 1) ||
                    (contaServ > 0 && fsIni == 0))
                    geraErro(QStringLiteral("Valor Serviços informado inválido.")); // D23
                if (contaHon <= 0 && quantLanc >= 1)                                // D24
                    geraErro(QStringLiteral("Valor de Honorários informado inválido."));
            } else {
                if (fdIni != 0)
                    geraErro(QStringLiteral("Número da Folha Inicial de Despesas informado inválido."));
                if (fdFim != 0)
                    geraErro(QStringLiteral("Número da Folha Final de Despesas informado inválido."));
                if (fsIni != 0)
                    geraErro(QStringLiteral("Número da Folha Inicial de Serviços informado inválido."));
                if (fsFim != 0)
                    geraErro(QStringLiteral("Número da Folha Final de Serviços informado inválido."));
                if (totalFolha <= 0) // D25
                    geraErro(ehDesp ? QStringLiteral("Valor de Despesas informado inválido.")
                                    : QStringLiteral("Valor de Serviços informado inválido."));
                if (matMedFolha < 0) // D26
                    geraErro(QStringLiteral("Valor de Material e Medicamentos informado inválido."));
                // D27
                const bool fora = ehDesp ? (desFolhaNum < folDespIni || desFolhaNum > folDespFim)
                                         : (desFolhaNum < folServIni || desFolhaNum > folServFim);
                if (fora)
                    geraErro(QStringLiteral("Número de folhas informado incorreto."));
                if (ehDesp)
                    ultimaFolhaDesp = int(desFolhaNum);
                else
                    ultimaFolhaServ = int(desFolhaNum);
            }

            // ---- the group's lines ----
            const Grupo g = ehConta ? Grupo::Honorarios : ehDesp ? Grupo::Despesas : Grupo::Outro;
            grupoLinhas = grupoSoma = grupoMatMed = 0;
            for (;;) {
                haAtual = le(atual);
                if (!haAtual || atual.isEmpty())
                    break;
                if (Fatia(atual, Des::Ref) == QByteArrayView("00"))
                    break;
                // The two buffers change places: neither is allocated again per line.
                linha.swap(atual);
                examinaLinha(g);
            }
            // The designativo again: the rows of the group's end carry its values.
            if (haAtual)
                linha = atual;

            // ---- group end ----
            somaDeclarados += ehConta ? honDeclarado : totalFolha;
            if (quantLanc != grupoLinhas)
                geraErro(QStringLiteral("Quantidade de lançamentos informada incorreta."));
            linhasContadas += grupoLinhas;
            if (ehConta) {
                esperaConta = false;
                if (honDeclarado != grupoSoma)
                    geraErro(QStringLiteral("Valor de Honorarios informado incorreto."));
                somaHonorarios += honDeclarado;
            } else if (ehDesp) {
                if (totalFolha != grupoSoma)
                    geraErro(QStringLiteral("Valor de Despesas informado incorreto."));
                if (grupoMatMed != matMedFolha)
                    geraErro(QStringLiteral("Valor Materiais e Medicamentos incorreto."));
                somaFolhasDesp += totalFolha;
            } else if (ehServ) {
                if (grupoSoma != totalFolha && grupoSoma != grupoMatMed)
                    geraErro(QStringLiteral("Valor de Serviços informado incorreto."));
                if (grupoMatMed != matMedFolha)
                    geraErro(QStringLiteral("Valor Materiais e Medicamentos incorreto."));
                somaFolhasServ += totalFolha;
            }

            // ---- same bill, or the bill ends (always at the end of the file) ----
            if (haAtual && !atual.isEmpty() && Fatia(atual, Des::NroNota) == QByteArrayView(desNota))
                continue;
            esperaConta = true;
            ++contasContadas;
            if (ultimaFolhaDesp < folDespFim)
                geraErro(QStringLiteral("Número de folhas de Despesas incorreto."));
            if (ultimaFolhaServ < folServFim)
                geraErro(QStringLiteral("Número de folhas de Serviços incorreto."));
            if (somaHonorarios != contaHon)
                geraErro(QStringLiteral("Total de Honorários informado incorreto."));
            if (somaFolhasDesp != contaDesp)
                geraErro(QStringLiteral("Total de Despesas informado incorreto."));
            if (somaFolhasServ != contaServ)
                geraErro(QStringLiteral("Total de Serviços informado incorreto."));
            if (contaTotal != somaDeclarados)
                geraErro(QStringLiteral("Valor Total da Nota informado incorreto."));
            if (contaLimpa) {
                const QString numero = QString::fromLatin1(desNota);
                const auto seguinte = [](const QString& n) {
                    return QString::number(qint64(std::trunc(Val(n))) + 1)
                        .rightJustified(5, QLatin1Char('0'));
                };
                if (faixaIni.isEmpty()) {
                    faixaIni = numero;
                } else if (faixaFim.isEmpty() && numero == seguinte(faixaIni)) {
                    faixaFim = numero;
                } else if (!faixaFim.isEmpty() && numero == seguinte(faixaFim)) {
                    faixaFim = numero;
                } else {
                    passo([&] { rows->fechaNotas(faixaIni, faixaFim, int(desTRNum)); });
                    faixaIni = numero;
                }
            } else {
                arquivoLimpo = false;
                passo([&] { rows->fechaNotas(faixaIni, faixaFim, int(desTRNum)); });
            }
        }

        // ---- the end of the file ----
        if (notasCab != contasContadas)
            gravaCabecalho(QStringLiteral("Quantidade de Notas informada incorreta."));
        if (lancCab != linhasContadas)
            gravaCabecalho(QStringLiteral("Quantidade de Lançamentos informada incorreta."));
        p.defineValor(p.maximo());
        p.Atualiza(0);
        if (p.bCancel)
            throw Cancelado{};
        passo([&] { rows->fechaNotas(faixaIni, faixaFim, int(desTRNum)); });

        // ---- the outcome ----
        const int modo = arquivoLimpo && rows->inconsistencias() == 0 ? 1 : 2;
        arquivo->fecha();
        if (modo == 1) {
            passo([&] { CriaMarcador(caminhoArq, extensao(), arquivo->identidade()); });
            if (geracao) {
                const int anoSel = int(std::trunc(Val(ano)));
                QSet<QString> textos;
                passo([&] {
                    textos.clear();
                    res.naoMarcadas.clear();
                    // Only a bill still as it was read for the file: a correction saved since
                    // (a new stamp) or a bill moved or removed stays unsent.
                    QString sql = QStringLiteral("UPDATE ") + t.tabelaConta +
                                  QStringLiteral(" SET Transmitido = 1 WHERE Tmp = 0 AND Ano = ? AND Mes = ? "
                                                 "AND Numero = ? AND CtrDatAlt IS ?");
                    Instrucao marca(bdPrestador, sql);
                    QSet<qint64> vistas;
                    for (const ItemConta& it : itens) {
                        if (!it.marcado || vistas.contains(it.numero))
                            continue;
                        vistas.insert(it.numero);
                        const auto c = carimbosEscritos.constFind(it.numero);
                        if (c != carimbosEscritos.constEnd() &&
                            marca.executa({anoSel, mes, it.numero, Valor(*c)}) > 0)
                            textos.insert(TextoPastaConta(anoSel, mes, it.numero));
                        else
                            res.naoMarcadas << QString::number(it.numero).rightJustified(5, QLatin1Char('0'));
                    }
                });
                passo([&] { rows->confirma(); });
                res.enviadas = QStringList(textos.cbegin(), textos.cend());
                res.enviadas.sort();
                if (marcaEnviadas)
                    marcaEnviadas(textos);
                res.mensagem = MensagemGerado(caminhoArq, ContagensComZeros(notasCab, lancCab) +
                                                              AvisoNaoMarcadas(true, res.naoMarcadas));
            } else {
                res.mensagem = MensagemSemInconsistencias(caminhoArq);
            }
        } else {
            res.mensagem = mensagemInconsistente;
        }
        passo([&] { rows->confirma(); });
        res.modo = modo;
    } catch (const Cancelado&) {
        if (arquivo)
            arquivo->fecha();
        return ResultadoCritica::Cancelada();
    } catch (const Abandono&) {
        if (arquivo)
            arquivo->fecha();
        p.bCancel = true;
        return ResultadoCritica::Cancelada();
    }
    return res;
}

} // namespace zub
