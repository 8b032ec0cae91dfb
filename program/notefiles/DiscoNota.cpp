#include "program/notefiles/DiscoNota.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Centavos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/ArquivoSMH.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cmath>

namespace zub {

namespace {

using trabalho::Abandono;
using trabalho::Cancelado;
using trabalho::Passo;

// Input past the end of the file.
constexpr int FimDoArquivo = 62;

QString Cinco(qint64 n) {
    return QString::number(n).rightJustified(5, QLatin1Char('0'));
}

} // namespace

QString ListaJson(const QList<qint64>& valores) {
    QString s = QStringLiteral("[");
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QString::number(valores[i]);
    }
    return s + QLatin1Char(']');
}

qint64 EmCentavos(double reais) {
    return Centavos::DeReais(reais).valor();
}

QString NomeDoArquivo(const QString& caminho) {
    const QString t = caminho.trimmed();
    const qsizetype i = std::max(t.lastIndexOf(QLatin1Char('\\')), t.lastIndexOf(QLatin1Char('/')));
    return t.mid(i + 1).trimmed();
}

// The sequence and the beneficiary number, and the month and year, stand alike in every note
// kind (the layout test checks it).
qint64 PoeSequenciaMatricula(QByteArray& registro, const Linha& l) {
    const qint64 matricula = std::llround(l.real(4, 0));
    PoeNumero(registro, l.inteiro(3, 0), smh::Lancamento025::Sequencia);
    PoeNumero(registro, matricula, smh::Lancamento025::Matricula);
    return matricula;
}

void PoePeriodoNumero(QByteArray& designativo, const DiscoNota& d, const ItemDisco& it, int largura) {
    PoeNumero(designativo, d.mes, smh::Designativo025::Mes);
    designativo.append(ParaCp1252(d.ano.right(2)));
    PoeNumero(designativo, qint64(std::trunc(Val(it.numero))), largura);
}

QString MensagemGerado(const QString& caminho, const QString& contagens) {
    return QStringLiteral("Gerado o arquivo ") + caminho + QStringLiteral(" com ") + contagens +
           QStringLiteral("\r\n") + ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString MensagemSemInconsistencias(const QString& caminho) {
    return QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não apresenta inconsistências.\r\n") +
           ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString MensagemInconsistencias(const QString& caminho) {
    return QStringLiteral("O arquivo ") + caminho + QStringLiteral(" apresenta inconsistências. \r") +
           ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString AvisoNaoMarcadas(bool contas, const QStringList& numeros) {
    if (numeros.isEmpty())
        return {};
    const QString lista = numeros.join(QStringLiteral(", "));
    if (numeros.size() == 1)
        return (contas ? QStringLiteral("\r\nA conta ") : QStringLiteral("\r\nA nota ")) + lista +
               QStringLiteral(
                   " foi alterada durante a geração e não foi marcada como enviada: o arquivo traz a "
                   "versão anterior dela.");
    return (contas ? QStringLiteral("\r\nAs contas ") : QStringLiteral("\r\nAs notas ")) + lista +
           QStringLiteral(" foram alteradas durante a geração e não foram marcadas como enviadas: o arquivo "
                          "traz a versão anterior delas.");
}

QStringList MarcaNotasEnviadas(int tr, const QList<ItemDisco>& itens, const QHash<qint64, Carimbo>& escritas,
                               QStringList* enviadas) {
    QStringList naoMarcadas;
    Instrucao marca(bdPrestador, QStringLiteral("UPDATE NotaDes SET Transmitido = 1 WHERE Tmp = 0 AND TR = ? "
                                                "AND Lote = ? AND CtrDatAlt IS ?"));
    for (const ItemDisco& it : itens) {
        if (!it.marcado)
            continue;
        const auto c = escritas.constFind(it.lote);
        if (c == escritas.constEnd() || marca.executa({tr, it.lote, Valor(*c)}) == 0)
            naoMarcadas << it.numero;
        else if (enviadas)
            *enviadas << it.numero;
    }
    return naoMarcadas;
}

QString ContagensComZeros(qint64 notas, qint64 lancamentos) {
    return QString::number(notas).rightJustified(4, QLatin1Char('0')) + QStringLiteral(" notas e ") +
           QString::number(lancamentos).rightJustified(5, QLatin1Char('0')) + QStringLiteral(" lançamentos.");
}

// The zeros and the record type, the sequence and the beneficiary number stand where they
// stand in the consultation records in every note kind.
void RegrasCritica::cortaZerosTR(const QByteArray& l, DesignativoLido& d, const char*& rotulo) {
    rotulo = "Zeros 0,2";
    d.zeros = Fatia(l, smh::Designativo025::Zeros).toByteArray();
    rotulo = "TR 3,2";
    d.tr = Fatia(l, smh::Designativo025::TR).toByteArray();
}

void RegrasCritica::verificaZerosTR(const DesignativoLido& d, Falhas& f) const {
    if (d.zeros != "00")
        f.falha(QStringLiteral("Registro de designativo não encontrado."));
    if (d.tr != QByteArray::number(tr()))
        f.falha(QStringLiteral("Tipo de Registro inválido."));
}

void RegrasCritica::verificaTipoValor(const ContextoCritica& c, const DesignativoLido& d, Falhas& f) {
    if (!c.tipoValido(c.cgcCabecalho, d.tipoPrest))
        f.falha(QStringLiteral("Tipo de Prestador de Serviço inválido."));
    if (d.valorTotal <= 0)
        f.falha(QStringLiteral("Valor Total informado inválido."));
}

void RegrasCritica::cortaSeqMatricula(QByteArrayView l, LinhaLida& r, const char*& rotulo) {
    rotulo = "Ref 0,2";
    r.seq = int(ZeroMaisCampo(Fatia(l, smh::Lancamento025::Sequencia)));
    rotulo = "Matricula 3,13";
    r.matricula = Fatia(l, smh::Lancamento025::Matricula);
}

void RegrasCritica::verificaInicioLinha(const LinhaLida& l, const NotaCriticada& n, Falhas& f) {
    QString texto;
    if (!MatriculaValida(l.matricula, texto))
        f.falha(QStringLiteral("Matrícula inválida."));
    if (l.dia < 1 || l.dia > n.diasNoMes)
        f.falha(QStringLiteral("Dia da ocorrência inválido."));
    if (!CodigoMod11(l.codigoAtend))
        f.falha(QStringLiteral("Código de Honorário inválido."));
    if (l.quantidade < 1)
        f.falha(QStringLiteral("Quantidade de ocorrências inválida."));
}

void RegrasCritica::verificaNome(const LinhaLida& l, Falhas& f) {
    if (CampoEmBranco(l.nome))
        f.falha(QStringLiteral("Nome do beneficiário não informado."));
}

void RegrasCritica::verificaLancamentos(const NotaCriticada& n, Falhas& f) {
    if (n.linhasEsperadas != 0)
        f.falha(QStringLiteral("Quantidade de lançamentos informada incorreta."));
}

QString FalhaContagensCabecalho(qint64 notas, qint64 lancamentos) {
    if (notas < 1)
        return QStringLiteral("Quantidade de Notas informada inválida.");
    if (lancamentos < 1)
        return QStringLiteral("Quantidade de Lançamentos informada inválida.");
    return QString();
}

// ---------------------------------------------------------------------------------------
// The writer

namespace escrita_notas {
// How many notes one read of the writer takes.
constexpr qsizetype NotasPorLeitura = 1000;
} // namespace escrita_notas

bool EscreveNotas(DiscoNota& d, const ModeloEscrita& m, const QString& caminho) {
    Progresso& p = progresso();
    const QString rotina = QStringLiteral("Seleciona");
    std::optional<EscritaSMH> arquivo;
    d.carimbosEscritos.clear();
    try {
        // The numbers and the items of the marked notes, in list order.
        QList<qint64> numeros, lotes;
        QList<const ItemDisco*> marcados;
        for (const ItemDisco& it : d.itens)
            if (it.marcado) {
                numeros << qint64(std::trunc(Val(it.numero)));
                lotes << it.lote;
                marcados << &it;
            }

        // The counting query: one row per note of the month with the count of its lines.
        qint64 notas = 0, lancamentos = 0;
        std::optional<QString> semLinhas;
        bool algum = false;
        Passo(rotina, [&] {
            notas = lancamentos = 0;
            algum = false;
            semLinhas.reset();
            Consulta c = bdPrestador.consulta(m.sqlContagem,
                                              {d.mes, qint64(std::trunc(Val(d.ano))), ListaJson(numeros)});
            const Coluna quantLanc("QuantLanc"), numero("Numero");
            for (; !c.fim(); c.proxima()) {
                algum = true;
                const qint64 q = c.inteiro(quantLanc);
                if (q == 0) {
                    semLinhas = c.texto(numero);
                    break;
                }
                lancamentos += q;
                ++notas;
            }
            c.fecha();
        });
        if (!algum || semLinhas) {
            MsgBox(!algum
                       ? QStringLiteral("Não é possível gerar o arquivo, pois não existem lançamentos para "
                                        "a(s) nota(s) selecionada(s).")
                       : QStringLiteral("Não é possível gerar o arquivo, pois a nota ") + *semLinhas +
                             QStringLiteral(" não possui lançamentos."),
                   Botoes::OK, Icone::Exclamacao, m.tituloAviso);
            FechaRecordSet();
            p.bCancel = true;
            return false;
        }

        const QByteArray cabecalho = CabecalhoSMH(sCGCPrestador, notas, lancamentos, iTipoPrestador,
                                                  lNumeroPrestador, sNomePrestador, m.larguraNome);
        p.defineMinimo(0);
        if (lancamentos > 0)
            p.defineMaximo(double(lancamentos));
        p.defineValor(0);

        // A marker of this folder no longer vouches for anything once the file is rewritten.
        Passo(rotina, [&] {
            RemoveMarcador(caminho, m.tipo);
            arquivo.reset();
            arquivo.emplace(caminho);
            arquivo->escreve(cabecalho);
        });
        const auto cancelou = [&] {
            p.Atualiza(1);
            if (!p.bCancel)
                return false;
            arquivo->interrompe();
            FechaRecordSet();
            return true;
        };
        if (cancelou())
            return false;

        // The marked notes a run at a time: the lines of a run are read at once and kept by
        // Lote, then its notes are written in list order before the next run is read. The
        // memory held does not grow with the selection, and no read is open while the file is
        // written (another workstation's save waits only for a run's read).
        QHash<qint64, Carimbo> escritas;
        escritas.reserve(marcados.size());
        QHash<qint64, NotaEscrita> porLote;
        for (qsizetype inicio = 0; inicio < marcados.size(); inicio += escrita_notas::NotasPorLeitura) {
            const qsizetype quantas = std::min(marcados.size() - inicio, escrita_notas::NotasPorLeitura);
            Passo(rotina, [&] {
                porLote.clear();
                porLote.reserve(quantas);
                Consulta c = bdPrestador.consulta(m.sqlLinhas, {ListaJson(lotes.mid(inicio, quantas))});
                for (; !c.fim(); c.proxima()) {
                    NotaEscrita& n = porLote[c.inteiro(0)];
                    if (n.linhas.isEmpty()) {
                        n.valorTotal = c.real(1, 0);
                        n.valorMatMed = c.real(2, 0);
                        n.carimbo = LeCarimbo(c);
                    }
                    m.linha(c, n);
                }
                c.fecha();
            });

            for (const ItemDisco* it : marcados.sliced(inicio, quantas)) {
                const auto n = porLote.constFind(it->lote);
                if (n == porLote.constEnd() || n->linhas.isEmpty())
                    continue;
                Passo(rotina, [&] { arquivo->escreve(m.designativo(d, *it, *n)); });
                if (cancelou())
                    return false;
                for (const QByteArray& r : n->linhas) {
                    Passo(rotina, [&] { arquivo->escreve(r); });
                    if (cancelou())
                        return false;
                }
                escritas.insert(it->lote, n->carimbo);
            }
        }

        p.defineValor(p.maximo());
        p.Atualiza(0);
        Passo(rotina, [&] { arquivo->fecha(); });
        d.carimbosEscritos = std::move(escritas);
        return true;
    } catch (const Abandono&) {
        FechaRecordSet();
        if (arquivo)
            arquivo->interrompe();
        p.bCancel = true;
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The critique of the .035 and .055 files

bool SequenciaAceita(int seq, int ultima, bool geracao) {
    if (seq < 1 || seq > 20)
        return false;
    return geracao ? seq == ultima + 1 : seq > ultima;
}

bool PeriodoVencido(int mes, int ano, const QDate& hoje, int validade) {
    const QDate primeiro(ano, mes, 1);
    if (!primeiro.isValid())
        return false;
    const qint64 dias = primeiro.daysTo(hoje) - hoje.day();
    return double(dias) / 365.0 > double(validade);
}

qint64 ZeroMaisCampo(QByteArrayView campo) {
    // "0" + the field: blanks may only follow the digits (a blank field is "0" alone).
    qsizetype n = campo.size();
    while (n > 0 && campo.at(n - 1) == ' ')
        --n;
    qint64 v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = campo.at(i);
        if (c < '0' || c > '9' || v > (qint64(1) << 58))
            LancaErro(erros::TipoIncompativel, QString::fromLatin1(campo.data(), campo.size()));
        v = v * 10 + (c - '0');
    }
    return v;
}

bool ContextoCritica::naLista(QByteArrayView codigo) const {
    // The same code as the line before: the same answer.
    if (m_temUltimo && codigo == QByteArrayView(m_ultimoCodigo))
        return m_ultimoNaLista;
    const bool achado = procuraNaLista(codigo);
    m_ultimoCodigo = codigo.toByteArray();
    m_ultimoNaLista = achado;
    m_temUltimo = true;
    return achado;
}

bool ContextoCritica::procuraNaLista(QByteArrayView codigo) const {
    // Codes of digits only are answered once per run; any other goes to the list each time.
    qint64 chave = codigo.isEmpty() || codigo.size() > 17 ? -1 : 0;
    for (qsizetype i = 0; chave >= 0 && i < codigo.size(); ++i)
        chave = codigo.at(i) >= '0' && codigo.at(i) <= '9' ? chave * 10 + (codigo.at(i) - '0') : -1;
    if (chave >= 0) {
        // The width keeps "0123" and "123" apart.
        chave = chave * 32 + codigo.size();
        const auto i = m_listaMatMed.constFind(chave);
        if (i != m_listaMatMed.constEnd())
            return *i;
    }
    const bool achado = CodigoNaLista(listaMatMed, QString::fromLatin1(codigo.data(), codigo.size()));
    if (chave >= 0)
        m_listaMatMed.insert(chave, achado);
    return achado;
}

qint64 ValCampo(QByteArrayView campo) {
    return qint64(std::trunc(comum::Val(std::string_view(campo.data(), size_t(campo.size())))));
}

bool NumeroNaoNulo(QByteArrayView campo) {
    const QByteArrayView d = SemEspacos(campo);
    if (d.isEmpty())
        return false;
    bool naoZero = false;
    for (const char c : d) {
        if (c < '0' || c > '9')
            return false;
        naoZero = naoZero || c != '0';
    }
    return naoZero;
}

bool CodigoMod11(QByteArrayView campo) {
    bool digitos = !campo.isEmpty() && campo.size() <= 14;
    for (qsizetype i = 0; digitos && i < campo.size(); ++i)
        digitos = campo.at(i) >= '0' && campo.at(i) <= '9';
    if (!digitos)
        return ConfereDigitoMod11(QString::fromLatin1(campo.data(), campo.size()), true);
    // The number written with 14 digits: weights 6543298765432 over the first 13, the zeros in
    // front adding nothing.
    static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const qsizetype zeros = 14 - campo.size();
    int soma = 0;
    for (qsizetype j = 0; j + 1 < campo.size(); ++j)
        soma += (campo.at(j) - '0') * pesos[zeros + j];
    if (soma == 0)
        return false;
    const int r = soma % 11;
    return campo.back() - '0' == (r < 2 ? 0 : 11 - r);
}

void CortaPeriodo(QByteArrayView campo, DesignativoLido& d) {
    const QByteArrayView mes = campo.first(std::min<qsizetype>(2, campo.size()));
    const QByteArrayView ano = campo.size() > 2 ? campo.sliced(2) : QByteArrayView();
    const QString ano4 = CompletaAno(QString::fromLatin1(ano.data(), ano.size()));
    d.anoCompleto = ano4.toInt();
    d.mes = NumeroNaoNulo(mes) ? int(InteiroEstrito(mes)) : 0;
    if (d.mes > 12)
        d.mes = 0;
    d.periodo = QString::fromLatin1(mes.data(), mes.size()) + ano4;
}

void CortaCabecalho(QByteArrayView l, CabecalhoLido& c, const char*& rotulo) {
    namespace Cab = smh::Cabecalho;
    rotulo = "Sistema 0,3";
    c.sistema = Fatia(l, Cab::Sistema).toByteArray();
    rotulo = "CgcCpf 4,14";
    c.cgcCpf = TextoDoNumero(Fatia(l, Cab::CgcCpf).toByteArray());
    rotulo = "QuantNotas 18,4";
    c.notas = ValCampo(Fatia(l, Cab::QuantNotas));
    rotulo = "QuantLanc 22,5";
    c.lancamentos = ValCampo(Fatia(l, Cab::QuantLanc));
    rotulo = "NomePrest 35,45";
    c.nomePrest = DeCp1252(Fatia(l, Cab::NomePrestNota).toByteArray());
}

namespace {

// The rows of one record's failing checks: each closes the pending run first, and a row the
// database refuses goes to the error window on its own.
class FalhasRegistro : public Falhas {
public:
    FalhasRegistro(GravaOcorrencias& rows, QString& ini, QString& fim)
        : m_rows(rows), m_ini(ini), m_fim(fim) {}
    std::optional<qint64> nota;
    std::optional<qint64> referencia;
    bool houve = false;
    void falha(const QString& texto) override {
        Passo(QStringLiteral("Critica"), [&] {
            m_rows.fechaNotas(m_ini, m_fim);
            m_rows.grava(nota, std::nullopt, referencia, texto);
        });
        houve = true;
    }

private:
    GravaOcorrencias& m_rows;
    QString& m_ini;
    QString& m_fim;
};

} // namespace

ResultadoCritica DiscoNota::Critica(QString& caminho) {
    m_resultado = ResultadoCritica{};
    m_resultado = critica(caminho, !progresso().bSomenteCritica);
    return m_resultado;
}

ResultadoCritica CriticaNotas(const DiscoNota& d, const RegrasCritica& r, const QString& caminho,
                              bool geracao) {
    Progresso& p = progresso();
    const QString rotina = QStringLiteral("Critica");
    ResultadoCritica res;
    ContextoCritica ctx;
    ctx.geracao = geracao;
    ctx.hoje = relogio().hoje();
    const int tr = r.tr();

    std::optional<LeituraSMH> arquivo;
    std::optional<GravaOcorrencias> rows;
    // The line under examination and the field being cut: put in the error context only when
    // a step fails, so that a clean line costs no text conversion.
    QByteArrayView linhaAtual;
    const char* rotulo = "";
    const auto contexto = [&](const Erro&) {
        linhaArquivo = DeCp1252(linhaAtual.toByteArray());
        campoArquivo = QString::fromUtf8(rotulo);
        return false;
    };
    const auto passo = [&](auto&& f) {
        if (!Tenta(rotina, f, contexto))
            throw Abandono{};
    };
    const auto interrompe = [&] {
        if (arquivo)
            arquivo->fecha();
        FechaRecordSet();
    };
    const auto apagaGerado = [&] {
        if (ctx.geracao)
            QFile::remove(caminho);
    };
    QHash<QString, bool> tipos;
    ctx.tipoValido = [&](const QString& documento, const QString& tipoPrest) {
        const QString chave = documento + QLatin1Char('|') + tipoPrest;
        const auto i = tipos.constFind(chave);
        if (i != tipos.constEnd())
            return *i;
        bool ok = false;
        passo([&] { ok = ValidaTipo(tr, documento.trimmed(), tipoPrest); });
        tipos.insert(chave, ok);
        return ok;
    };

    try {
        // Settings of the run, read once.
        ctx.validade = fValidade(tr, QStringLiteral("Validade"));
        ctx.listaMatMed = ListaDado(tr, QStringLiteral("HonMtMd"), 0);

        // Only this run's outcome may leave a marker.
        passo([&] { RemoveMarcador(caminho, r.tipo()); });
        passo([&] { arquivo.emplace(caminho); });
        p.defineCaption(QStringLiteral("Verificando Arquivo"));
        p.defineMinimo(0);
        p.defineValor(0);
        if (arquivo->tamanho() > 0)
            p.defineMaximo(double(arquivo->tamanho()));

        const auto noFim = [&] {
            bool fim = false;
            passo([&] { fim = arquivo->noFim(); });
            return fim;
        };
        const auto avanca = [&](qsizetype tamanho) {
            p.Atualiza(qint32(std::min<qsizetype>(tamanho, INT32_MAX)));
            if (p.bCancel)
                throw Cancelado{};
        };
        const auto limpa = [&](QByteArray& l) {
            LimpaLinha(l);
            avanca(l.size());
        };

        // The header.
        QByteArray cab;
        passo([&] {
            if (!arquivo->proxima(cab))
                LancaErro(FimDoArquivo, QStringLiteral("o arquivo está vazio"));
        });
        linhaAtual = cab;
        limpa(cab);
        CabecalhoLido lido;
        passo([&] {
            CortaCabecalho(cab, lido, rotulo);
            rotulo = "";
        });
        ctx.cgcCabecalho = lido.cgcCpf;
        const QByteArray& sistema = lido.sistema;
        const qint64 notasCab = lido.notas, lancCab = lido.lancamentos;
        const QString& nome = lido.nomePrest;

        res.notas = notasCab;
        res.lancamentos = lancCab;

        passo([&] {
            rows.emplace(wsPadrao, bdPrestador, d.NomArq, tr, ctx.hoje);
            rows->definePrestador(nome);
            rows->esvazia();
        });
        const auto fim = [&](int m) { res.modo = m; };
        // A refusal with its own message (outcome 3): no row.
        const auto recusa3 = [&](const QString& mensagem) {
            res.mensagem = mensagem;
            arquivo->fecha();
            apagaGerado();
            fim(3);
            passo([&] { rows->confirma(); });
        };
        // A refusal recorded as a row: the run ends as cancelled.
        const auto recusaComLinha = [&](const QString& texto) {
            passo([&] { rows->grava(std::nullopt, std::nullopt, std::nullopt, texto); });
            arquivo->fecha();
            fim(2);
            passo([&] { rows->confirma(); });
            FechaRecordSet();
            p.bCancel = true;
            res.cancelado = true;
        };

        QString cgc = ctx.cgcCabecalho;
        const bool cgcValido = ValidaCPFCGC(cgc);
        const bool comLinhas = r.recusa() == RecusaCabecalho::ComLinhas;
        const auto recusaCabecalho = [&](const QString& texto) {
            if (comLinhas)
                recusaComLinha(texto);
            else
                recusa3(texto);
        };
        if (sistema != "SMH") {
            recusaCabecalho(QStringLiteral("Cabeçalho do arquivo não é válido."));
            if (comLinhas)
                MsgBox(QStringLiteral("Arquivo não é válido."));
            else
                res.fecharJanela = true;
            return res;
        }
        if (!cgcValido) {
            recusa3(r.mensagemCpfInvalido());
            return res;
        }
        if (const QString falha = FalhaContagensCabecalho(notasCab, lancCab); !falha.isEmpty()) {
            recusaCabecalho(falha);
            return res;
        }

        // The notes.
        bool arquivoLimpo = true;
        QString runIni, runFim;
        // The notes seen: a key of digits as a number, any other key as its text.
        QSet<qint64> vistasNumero;
        QSet<QString> vistasTexto;
        const auto jaVista = [&](const DesignativoLido& d) {
            const QByteArray mes = d.periodo.left(2).toLatin1();
            qint64 chave = mes.size() == 2 && d.numero.size() == 5 ? 0 : -1;
            for (const QByteArray& parte : {mes, d.numero})
                for (qsizetype i = 0; chave >= 0 && i < parte.size(); ++i)
                    chave = parte.at(i) >= '0' && parte.at(i) <= '9' ? chave * 10 + (parte.at(i) - '0') : -1;
            if (chave >= 0) {
                chave = chave * 10000 + d.anoCompleto;
                if (vistasNumero.contains(chave))
                    return true;
                vistasNumero.insert(chave);
                return false;
            }
            const QString texto = d.periodo + QString::fromLatin1(d.numero);
            if (vistasTexto.contains(texto))
                return true;
            vistasTexto.insert(texto);
            return false;
        };
        qint64 notas = 0, lancamentos = 0;
        NotaCriticada n;
        FalhasRegistro falhas(*rows, runIni, runFim);

        QByteArray atual;
        bool temAtual = false;
        bool haSegunda = false;
        passo([&] { haSegunda = arquivo->proxima(atual); });
        if (haSegunda) {
            // An empty second line is cleaned into one blank and taken up as a designativo.
            if (atual.isEmpty())
                atual = " ";
            linhaAtual = atual;
            limpa(atual);
            temAtual = true;
        }
        LinhaLida ll;
        while (temAtual && !noFim() && !atual.isEmpty()) {
            // One note: its designativo.
            linhaAtual = atual;
            passo([&] {
                n.des = DesignativoLido{};
                r.cortaDesignativo(atual, n.des, rotulo);
                rotulo = tr == 35 ? "NumeroNota 49,5" : "NumeroNota 47,5";
                n.numeroNota = InteiroEstrito(n.des.numero);
                rotulo = "";
            });
            falhas.nota = n.numeroNota;
            falhas.referencia.reset();
            falhas.houve = false;
            r.verificaDesignativo(ctx, n, falhas);
            if (!QDate(n.des.anoCompleto, n.des.mes, 13).isValid())
                falhas.falha(QStringLiteral("Período inválido."));
            else if (PeriodoVencido(n.des.mes, n.des.anoCompleto, ctx.hoje, ctx.validade))
                falhas.falha(QStringLiteral("Validade do Período inválida."));
            if (n.numeroNota == 0)
                falhas.falha(QStringLiteral("Número de Nota inválido."));
            // A repeated note: the same period and number already seen in this file.
            if (jaVista(n.des))
                falhas.falha(QStringLiteral("Número de Nota repetido."));
            ++notas;
            n.ultimaSeq = 0;
            n.linhasEsperadas = n.des.quantLanc;
            n.matMedEsperado = n.des.valorMatMed;
            n.linhaMatMed = false;
            n.diasNoMes = n.des.mes >= 1 ? QDate(n.des.anoCompleto, n.des.mes, 1).daysInMonth() : 0;

            // Its lines.
            bool proximaNota = false;
            while (!noFim()) {
                // The line is read and cleaned in the reader's buffer; only a designativo,
                // which lives on while its lines are read, is copied.
                char* dados = nullptr;
                qsizetype tamanho = 0;
                passo([&] { arquivo->proximaNoLugar(dados, tamanho); });
                if (tamanho == 0) {
                    atual.clear();
                    break;
                }
                LimpaLinha(dados, tamanho);
                const QByteArrayView linha(dados, tamanho);
                linhaAtual = linha;
                avanca(tamanho);
                if (linha.startsWith("00")) {
                    atual = linha.toByteArray();
                    proximaNota = true;
                    break;
                }
                passo([&] {
                    ll = LinhaLida{};
                    r.cortaLinha(linha, ll, rotulo);
                    rotulo = "";
                });
                falhas.referencia = ll.seq;
                if (SequenciaAceita(ll.seq, n.ultimaSeq, ctx.geracao))
                    n.ultimaSeq = ll.seq;
                else
                    falhas.falha(QStringLiteral("Referência inválida."));
                r.verificaLinha(ctx, ll, n, falhas);
                --n.linhasEsperadas;
                ++lancamentos;
            }
            if (!proximaNota && !atual.isEmpty())
                temAtual = false;

            // The note's end.
            falhas.referencia.reset();
            r.fimNota(n, falhas);

            // Runs of clean notes.
            passo([&] {
                const QString numero = QString::fromLatin1(n.des.numero);
                if (falhas.houve) {
                    arquivoLimpo = false;
                    rows->fechaNotas(runIni, runFim);
                } else if (runIni.isEmpty()) {
                    runIni = numero;
                } else {
                    const QString ultimo = runFim.isEmpty() ? runIni : runFim;
                    if (Cinco(qint64(std::trunc(Val(ultimo))) + 1) == numero)
                        runFim = Cinco(n.numeroNota);
                    else {
                        rows->fechaNotas(runIni, runFim);
                        runIni = numero;
                    }
                }
            });
        }

        // The end of the file.
        linhaAtual = {};
        p.defineValor(p.maximo());
        p.Atualiza(0);
        if (notas != notasCab) {
            passo([&] {
                rows->grava(std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("Quantidade de Notas incorreta."));
            });
            arquivoLimpo = false;
        }
        if (lancamentos != lancCab) {
            passo([&] {
                rows->grava(std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("Quantidade de Lançamentos incorreta."));
            });
            arquivoLimpo = false;
        }
        passo([&] { rows->fechaNotas(runIni, runFim); });
        const int resultado = arquivoLimpo ? 1 : 2;
        arquivo->fecha();

        if (resultado == 1) {
            passo([&] { CriaMarcador(caminho, r.tipo(), arquivo->identidade()); });
            if (ctx.geracao) {
                passo([&] {
                    res.enviadas.clear();
                    res.naoMarcadas = MarcaNotasEnviadas(tr, d.itens, d.carimbosEscritos, &res.enviadas);
                });
                res.mensagem = MensagemGerado(caminho, r.contagens(notasCab, lancCab) +
                                                           AvisoNaoMarcadas(false, res.naoMarcadas));
            } else {
                res.mensagem = MensagemSemInconsistencias(caminho);
            }
        } else {
            res.mensagem = MensagemInconsistencias(caminho);
            apagaGerado();
        }
        passo([&] { rows->confirma(); });
        fim(resultado);
    } catch (const Cancelado&) {
        interrompe();
        return ResultadoCritica::Cancelada();
    } catch (const Abandono&) {
        interrompe();
        p.bCancel = true;
        return ResultadoCritica::Cancelada();
    }
    return res;
}

} // namespace zub

namespace zub {

QStringList AnosComNotas(int tr) {
    QStringList anos;
    for (const Linha& l : bdPrestador.instantaneo(
             QStringLiteral("SELECT DISTINCT Ano FROM NotaDes WHERE Tmp = 0 AND TR = ? ORDER BY Ano"), {tr}))
        anos << QString::number(l.inteiro("Ano"));
    return anos;
}

QList<ItemDisco> NotasDoMes(int tr, int ano, int mes, int digitos) {
    QList<ItemDisco> r;
    for (const Linha& l : bdPrestador.instantaneo(
             QStringLiteral(
                 "SELECT Lote, Numero FROM NotaDes WHERE Tmp = 0 AND TR = ? AND Ano = ? AND Mes = ?"),
             {tr, ano, mes}))
        r << ItemDisco{QString::number(l.inteiro("Numero")).rightJustified(digitos, QLatin1Char('0')),
                       l.inteiro("Lote"), false};
    return r;
}

int EscolheAno(const QStringList& anos, bool pastaComItens, const QString& anoDaPasta, int anoAtual) {
    if (anos.isEmpty())
        return -1;
    if (!pastaComItens) {
        const int i = int(anos.indexOf(QString::number(anoAtual)));
        return i < 0 ? 0 : i;
    }
    return int(anos.indexOf(anoDaPasta.trimmed()));
}

std::optional<FalhaDestino> TestaDestino(const QString& caminho) {
    const QString unidade = QStringLiteral("Unidade Destino");
    const QFileInfo pasta(QFileInfo(caminho).absolutePath());
    // Creating the file in a folder that is not there fails as "path not found" (76).
    if (!pasta.exists())
        return FalhaDestino{
            QStringLiteral("Caminho selecionado não existe ou você não tem direito de acesso."), unidade};
    if (!pasta.isDir())
        return FalhaDestino{QStringLiteral("A pasta selecionada não está disponível."),
                            QStringLiteral("Erro")};
    // The file is written beside its name and renamed over it: the folder must take a new
    // file, and an existing file is tested without emptying it (a run that fails keeps it).
    const auto protegidos = [&] {
        return FalhaDestino{QStringLiteral("A unidade ou o arquivo destino estão protegidos. \r"
                                           "Verifique sua permissão de acesso."),
                            unidade};
    };
    if (QFileInfo(caminho).isDir())
        return protegidos();
    QFile f(caminho);
    if (f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::Append))
        return protegidos();
    f.close();
    try {
        EscritaAtomica teste(caminho, 0600);
        teste.abandona();
    } catch (const Erro& e) {
        if (e.numero() == erros::AcessoNegado || !pasta.isWritable())
            return protegidos();
        return FalhaDestino{QStringLiteral("A unidade destino selecionada não está disponível."), unidade};
    }
    return std::nullopt;
}

} // namespace zub
