#include "program/notefiles/DiscoNota.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/MotorCritica.h"
#include "program/core/Centavos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace zub {

namespace {

using trabalho::Abandono;
using trabalho::Passo;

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

// The zeros and the record type, the sequence and the beneficiary number stand where they
// stand in the consultation records in every note kind.
void RegrasNotaArquivo::cortaZerosTR(QByteArrayView l, DesignativoLido& d, const char*& rotulo) {
    rotulo = "Zeros 0,2";
    CopiaBytes(d.zeros, Fatia(l, smh::Designativo025::Zeros));
    rotulo = "TR 3,2";
    CopiaBytes(d.tr, Fatia(l, smh::Designativo025::TR));
}

void RegrasNotaArquivo::cortaSeqMatricula(QByteArrayView l, LinhaLida& r, const char*& rotulo) {
    rotulo = "Ref 0,2";
    r.seq = int(ZeroMaisCampo(Fatia(l, smh::Lancamento025::Sequencia)));
    rotulo = "Matricula 3,13";
    r.matricula = Fatia(l, smh::Lancamento025::Matricula);
}

namespace regras_nota {

bool ZerosInvalidos(const EstadoNota& e) {
    return e.n.des.zeros != "00";
}
bool TRInvalido(const EstadoNota& e) {
    return e.n.des.tr != e.trEsperado;
}
bool TipoPrestInvalido(const EstadoNota& e) {
    return !e.ctx.tipoValido(e.ctx.cgcCabecalho, e.n.des.tipoPrest);
}
bool ValorTotalInvalido(const EstadoNota& e) {
    return e.n.des.valorTotal <= 0;
}
bool PeriodoInvalido(const EstadoNota& e) {
    return e.periodoInvalido;
}
bool PeriodoVencidoNota(const EstadoNota& e) {
    return e.periodoVencido;
}
bool NumeroInvalido(const EstadoNota& e) {
    return e.n.numeroNota == 0;
}
bool NumeroRepetido(const EstadoNota& e) {
    return e.repetida;
}
bool ReferenciaInvalida(const EstadoNota& e) {
    return !e.seqAceita;
}
bool MatriculaInvalida(const EstadoNota& e) {
    QString texto;
    return !MatriculaValida(e.l.matricula, texto);
}
bool DiaInvalido(const EstadoNota& e) {
    return e.l.dia < 1 || e.l.dia > e.n.diasNoMes;
}
bool CodigoInvalido(const EstadoNota& e) {
    return !CodigoMod11(e.l.codigoAtend);
}
bool QuantidadeInvalida(const EstadoNota& e) {
    return e.l.quantidade < 1;
}
bool NomeEmBranco(const EstadoNota& e) {
    return CampoEmBranco(e.l.nome);
}
bool LancamentosIncorretos(const EstadoNota& e) {
    return e.n.linhasEsperadas != 0;
}

bool SistemaInvalido(const CabecalhoNota& c) {
    return c.c.sistema != "SMH";
}
bool DocumentoInvalido(const CabecalhoNota& c) {
    return !c.cgcValido;
}
bool SemNotas(const CabecalhoNota& c) {
    return c.c.notas < 1;
}
bool SemLancamentos(const CabecalhoNota& c) {
    return c.c.lancamentos < 1;
}

} // namespace regras_nota

// ---------------------------------------------------------------------------------------
// The writer

namespace escrita_notas {
// How many notes one read of the writer takes.
constexpr qsizetype NotasPorLeitura = 1000;

// The position of the stamp's column among a read's columns, found once a read (-1: none).
int ColunaCarimbo(const Linha& l) {
    for (int i = 0; i < l.colunas(); ++i)
        if (l.nomeColuna(i).compare(QLatin1String("CtrDatAlt"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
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
                const int colunaCarimbo = escrita_notas::ColunaCarimbo(c);
                // The rows come note by note: a note is looked up when its first row comes.
                NotaEscrita* n = nullptr;
                qint64 loteDaNota = 0;
                for (; !c.fim(); c.proxima()) {
                    const qint64 lote = c.inteiro(0);
                    if (!n || lote != loteDaNota) {
                        n = &porLote[lote];
                        loteDaNota = lote;
                    }
                    if (n->linhas.isEmpty()) {
                        n->valorTotal = c.real(1, 0);
                        n->valorMatMed = c.real(2, 0);
                        n->carimbo = colunaCarimbo >= 0 ? c.textoOuNulo(colunaCarimbo) : LeCarimbo(c);
                    }
                    m.linha(c, *n);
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

bool PeriodoVencido(int mes, int ano, const QDate& hoje, int validade) {
    const QDate primeiro(ano, mes, 1);
    if (!primeiro.isValid())
        return false;
    const qint64 dias = primeiro.daysTo(hoje) - hoje.day();
    return double(dias) / 365.0 > double(validade);
}

qint64 arquivo_smh::ZeroMaisCampoPorByte(QByteArrayView campo) {
    const char* p = campo.data();
    qsizetype n = campo.size();
    while (n > 0 && p[n - 1] == ' ')
        --n;
    qint64 v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c < '0' || c > '9' || v > (qint64(1) << 58))
            LancaErro(erros::TipoIncompativel, QString::fromLatin1(campo.data(), campo.size()));
        v = v * 10 + (c - '0');
    }
    return v;
}

bool ContextoCritica::naListaGeral(QByteArrayView codigo) const {
    // The same code as the line before: the same answer. An empty code (a short line) has no
    // bytes to compare, and its view may hold no storage at all.
    if (m_temUltimo && codigo.size() == m_ultimoCodigo.size() &&
        (codigo.isEmpty() ||
         std::memcmp(codigo.data(), m_ultimoCodigo.constData(), size_t(codigo.size())) == 0))
        return m_ultimoNaLista;
    const bool achado = procuraNaLista(codigo);
    // The code is copied into the same buffer each time.
    m_ultimoCodigo.resize(codigo.size());
    if (!codigo.isEmpty())
        std::memcpy(m_ultimoCodigo.data(), codigo.data(), size_t(codigo.size()));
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

bool NumeroNaoNulo(QByteArrayView campo) {
    const QByteArrayView d = SemEspacos(campo);
    if (d.isEmpty())
        return false;
    bool ruim = false, naoZero = false;
    for (const char c : d) {
        const unsigned v = unsigned(quint8(c)) - unsigned('0');
        ruim |= v > 9;
        naoZero |= v != 0;
    }
    return !ruim && naoZero;
}

namespace codigo_mod11 {
// The general check, kept out of the quick reading's way.
[[gnu::noinline]] bool Geral(QByteArrayView campo) {
    return ConfereDigitoMod11(QString::fromLatin1(campo.data(), campo.size()), true);
}
} // namespace codigo_mod11

bool CodigoMod11(QByteArrayView campo) {
    const qsizetype n = campo.size();
    const auto geral = [campo] { return codigo_mod11::Geral(campo); };
    if (n == 0 || n > 14)
        return geral();
    const char* c = campo.data();
    if (n == 8 && arquivo_smh::OitoDigitos(c))
        return arquivo_smh::CodigoDeOitoDigitosValido(c);
    // The number written with 14 digits: weights 6543298765432 over the first 13, the zeros in
    // front adding nothing. The digits are checked and summed in one pass.
    static constexpr int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int* peso = pesos + (14 - n);
    int soma = 0;
    bool ruim = false;
    for (qsizetype j = 0; j + 1 < n; ++j) {
        const unsigned d = unsigned(c[j] - '0');
        ruim |= d > 9;
        soma += int(d) * peso[j];
    }
    const unsigned ultimo = unsigned(c[n - 1] - '0');
    if (ruim || ultimo > 9)
        return geral();
    if (soma == 0)
        return false;
    const int r = soma % 11;
    return int(ultimo) == (r < 2 ? 0 : 11 - r);
}

namespace corta_periodo {
// Whether the byte is an ASCII digit.
inline bool Digito(char c) {
    return unsigned(quint8(c)) - unsigned('0') <= 9;
}
// The last period of four digits read and what it gave (the notes of a file mostly share it).
struct Ultimo {
    char bytes[4] = {};
    bool tem = false;
    int mes = 0, ano = 0;
    QString periodo;
};
} // namespace corta_periodo

void CortaTipoPrest(QByteArrayView campo, DesignativoLido& d) {
    // The notes of a file mostly repeat the type of the note before: its text is kept.
    if (!campo.isEmpty() && d.tipoPrest.size() == campo.size()) {
        qsizetype i = 0;
        while (i < campo.size() && d.tipoPrest.at(i).unicode() == quint8(campo.at(i)))
            ++i;
        if (i == campo.size())
            return;
    }
    d.tipoPrest = QString::fromLatin1(campo.data(), campo.size());
}

void CortaCgcCpf(QByteArrayView campo, DesignativoLido& d) {
    // The notes of a file mostly repeat the document of the note before: its text is kept.
    if (d.temCgcCpfLido && QByteArrayView(d.cgcCpfLido) == campo)
        return;
    d.cgcCpf = TextoDoNumero(campo.toByteArray());
    CopiaBytes(d.cgcCpfLido, campo);
    d.temCgcCpfLido = true;
}

void CortaPeriodo(QByteArrayView campo, DesignativoLido& d) {
    using namespace corta_periodo;
    if (campo.size() == 4 && Digito(campo[0]) && Digito(campo[1]) && Digito(campo[2]) && Digito(campo[3])) {
        // Four digits, as the files write the period: the month, and the year of two digits
        // completed as CompletaAno does (over 30 in the 1900s, else in the 2000s).
        static thread_local Ultimo ultimo;
        if (!ultimo.tem || std::memcmp(ultimo.bytes, campo.data(), 4) != 0) {
            ultimo.tem = false;
            const int mes = (campo[0] - '0') * 10 + (campo[1] - '0');
            const int aa = (campo[2] - '0') * 10 + (campo[3] - '0');
            ultimo.ano = (aa > 30 ? 1900 : 2000) + aa;
            ultimo.mes = mes > 12 ? 0 : mes;
            ultimo.periodo = QString::fromLatin1(campo.first(2)) + QString::number(ultimo.ano);
            std::memcpy(ultimo.bytes, campo.data(), 4);
            ultimo.tem = true;
        }
        d.anoCompleto = ultimo.ano;
        d.mes = ultimo.mes;
        d.periodo = ultimo.periodo;
        return;
    }
    const QByteArrayView mes = campo.first(std::min<qsizetype>(2, campo.size()));
    const QByteArrayView ano = campo.size() > 2 ? campo.sliced(2) : QByteArrayView();
    const QString ano4 = CompletaAno(QString::fromLatin1(ano.data(), ano.size()));
    d.anoCompleto = ano4.toInt();
    d.mes = NumeroNaoNulo(mes) ? int(InteiroEstrito(mes)) : 0;
    if (d.mes > 12)
        d.mes = 0;
    d.periodo = QString::fromLatin1(mes.data(), mes.size()) + ano4;
}

namespace disco_nota {

QString SeguinteDeCinco(const QString& numero) {
    // Digits alone (as the files write the numbers) are read in place.
    qint64 v = 0;
    bool digitos = !numero.isEmpty() && numero.size() <= 15;
    for (qsizetype i = 0; digitos && i < numero.size(); ++i) {
        const char16_t c = numero.at(i).unicode();
        digitos = c >= u'0' && c <= u'9';
        v = v * 10 + (c - u'0');
    }
    if (!digitos)
        v = qint64(std::trunc(Val(numero)));
    // The text of v + 1 zero-filled to five, built in place (as QString::number and
    // rightJustified write it).
    qint64 s = v + 1;
    const bool negativo = s < 0;
    quint64 u = negativo ? 0 - quint64(s) : quint64(s);
    char16_t texto[24];
    char16_t* fim = texto + 24;
    char16_t* p = fim;
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo)
        *--p = u'-';
    while (fim - p < 5)
        *--p = u'0';
    return QString(reinterpret_cast<const QChar*>(p), fim - p);
}

} // namespace disco_nota

EspecieNotasComum::EspecieNotasComum(const DiscoNota& d, int tr,
                                     std::span<const RegraCabecalho<CabecalhoNota>> cabecalho,
                                     QString (*contagens)(qint64, qint64))
    : m_disco(d), m_tr(tr), m_cabecalho(cabecalho), m_contagens(contagens) {}

QString EspecieNotasComum::tipo() const {
    return QString::number(m_tr).rightJustified(3, QLatin1Char('0'));
}

ProtocoloCritica EspecieNotasComum::protocolo() const {
    ProtocoloCritica p;
    p.maximoSempre = false;
    p.cabecalhoObrigatorio = true;
    p.fimPerguntado = true;
    p.primeiraVaziaEmBranco = true;
    return p;
}

void EspecieNotasComum::inicia(MotorCritica& m) {
    ContextoCritica& c = m_estado.ctx;
    c.geracao = m.geracao();
    c.hoje = m.hoje();
    c.tipoValido = [this, &m](const QString& documento, const QString& tipoPrest) {
        // The notes of a file mostly repeat the pair of the note before.
        if (m_temUltimoTipo && tipoPrest == m_ultimoTipo && documento == m_ultimoDocumento)
            return m_ultimoTipoOk;
        const bool ok = procuraTipo(m, documento, tipoPrest);
        m_ultimoDocumento = documento;
        m_ultimoTipo = tipoPrest;
        m_ultimoTipoOk = ok;
        m_temUltimoTipo = true;
        return ok;
    };
    m_estado.trEsperado = QByteArray::number(tr());
    // Settings of the run, read once.
    c.validade = fValidade(tr(), QStringLiteral("Validade"));
    c.listaMatMed = ListaDado(tr(), QStringLiteral("HonMtMd"), 0);
}

std::optional<RecusaCritica> EspecieNotasComum::confereCabecalho(MotorCritica&, const CabecalhoLido& c) {
    m_estado.ctx.cgcCabecalho = c.cgcCpf;
    CabecalhoNota cab{c, false};
    QString cgc = c.cgcCpf;
    cab.cgcValido = ValidaCPFCGC(cgc);
    return PrimeiraRecusa(m_cabecalho, cab);
}

bool EspecieNotasComum::ehDesignativo(QByteArrayView linha) {
    // The record after the header is a designativo, whatever it holds.
    const bool primeiro = !m_comecou;
    m_comecou = true;
    return primeiro || (linha.size() >= 2 && linha.data()[0] == '0' && linha.data()[1] == '0');
}

void EspecieNotasComum::numeroDaNota(MotorCritica& m) {
    m.rotulo() = tr() == 35 ? "NumeroNota 49,5" : "NumeroNota 47,5";
    m_estado.n.numeroNota = InteiroEstrito(m_estado.n.des.numero);
}

AchadosCritica& EspecieNotasComum::abreNota(MotorCritica& m) {
    AchadosCritica& a = m.achados();
    a.onde = OndeOcorrencia{};
    a.onde.nota = m_estado.n.numeroNota;
    a.novoItem();
    // A repeated note: the same period and number already seen in this file.
    m_estado.repetida = jaVista(m_estado.n.des);
    periodo();
    return a;
}

void EspecieNotasComum::comecaNota() {
    NotaCriticada& n = m_estado.n;
    ++m_notas;
    n.ultimaSeq = 0;
    n.linhasEsperadas = n.des.quantLanc;
    n.matMedEsperado = n.des.valorMatMed;
    n.linhaMatMed = false;
}

void EspecieNotasComum::abreLinha(MotorCritica& m) {
    EstadoNota& e = m_estado;
    m.achados().onde.referencia = e.l.seq;
    e.seqAceita = SequenciaAceita(e.l.seq, e.n.ultimaSeq, e.ctx.geracao);
    e.naLista = e.ctx.naLista(e.l.codigoAtend);
}

void EspecieNotasComum::aceitaSequencia() {
    if (m_estado.seqAceita)
        m_estado.n.ultimaSeq = m_estado.l.seq;
}

void EspecieNotasComum::contaLinha() {
    --m_estado.n.linhasEsperadas;
    ++m_lancamentos;
}

void EspecieNotasComum::fechaNota(MotorCritica& m) {
    m.poeNaFaixa(m.achados().houve, QString::fromLatin1(m_estado.n.des.numero), disco_nota::SeguinteDeCinco);
}

void EspecieNotasComum::fimArquivo(MotorCritica& m, const CabecalhoLido& c) {
    // The file's rows: no note, and the pending run stays open.
    const auto gravaCabecalho = [&](const QString& texto) {
        m.passo([&] { m.ocorrencias().grava(std::nullopt, std::nullopt, std::nullopt, texto); });
        m.marcaAchado();
    };
    if (m_notas != c.notas)
        gravaCabecalho(QStringLiteral("Quantidade de Notas incorreta."));
    if (m_lancamentos != c.lancamentos)
        gravaCabecalho(QStringLiteral("Quantidade de Lançamentos incorreta."));
}

QString EspecieNotasComum::marcaEnviadas(MotorCritica& m, ResultadoCritica& r, const CabecalhoLido& c) {
    m.passo([&] {
        r.enviadas.clear();
        r.naoMarcadas = MarcaNotasEnviadas(tr(), m_disco.itens, m_disco.carimbosEscritos, &r.enviadas);
    });
    return m_contagens(c.notas, c.lancamentos) + AvisoNaoMarcadas(false, r.naoMarcadas);
}

void EspecieNotasComum::periodo() {
    EstadoNota& e = m_estado;
    const DesignativoLido& d = e.n.des;
    if (!m_temPeriodo || d.mes != m_mes || d.anoCompleto != m_ano) {
        m_mes = d.mes;
        m_ano = d.anoCompleto;
        m_periodoInvalido = !QDate(d.anoCompleto, d.mes, 13).isValid();
        m_periodoVencido =
            !m_periodoInvalido && PeriodoVencido(d.mes, d.anoCompleto, e.ctx.hoje, e.ctx.validade);
        m_diasNoMes = d.mes >= 1 ? QDate(d.anoCompleto, d.mes, 1).daysInMonth() : 0;
        m_temPeriodo = true;
    }
    e.periodoInvalido = m_periodoInvalido;
    e.periodoVencido = m_periodoVencido;
    e.n.diasNoMes = m_diasNoMes;
}

bool EspecieNotasComum::procuraTipo(MotorCritica& m, const QString& documento, const QString& tipoPrest) {
    const QString chave = documento + QLatin1Char('|') + tipoPrest;
    const auto i = m_tipos.constFind(chave);
    if (i != m_tipos.constEnd())
        return *i;
    bool ok = false;
    m.passo([&] { ok = ValidaTipo(tr(), documento.trimmed(), tipoPrest); });
    m_tipos.insert(chave, ok);
    return ok;
}

// The notes seen: a key of digits as a number, any other key as its text.
bool EspecieNotasComum::jaVista(const DesignativoLido& d) {
    qint64 chave = d.periodo.size() >= 2 && d.numero.size() == 5 ? 0 : -1;
    for (qsizetype i = 0; chave >= 0 && i < 2; ++i) {
        const char16_t c = d.periodo.at(i).unicode();
        chave = c >= u'0' && c <= u'9' ? chave * 10 + (c - u'0') : -1;
    }
    for (qsizetype i = 0; chave >= 0 && i < d.numero.size(); ++i)
        chave = d.numero.at(i) >= '0' && d.numero.at(i) <= '9' ? chave * 10 + (d.numero.at(i) - '0') : -1;
    if (chave >= 0) {
        chave = chave * 10000 + d.anoCompleto;
        if (m_vistasNumero.contains(chave))
            return true;
        m_vistasNumero.insert(chave);
        return false;
    }
    const QString texto = d.periodo + QString::fromLatin1(d.numero);
    if (m_vistasTexto.contains(texto))
        return true;
    m_vistasTexto.insert(texto);
    return false;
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

} // namespace zub
