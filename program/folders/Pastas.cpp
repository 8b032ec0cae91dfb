#include "program/folders/Pastas.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/Funcoes.h"

#include <sqlite3.h>

#include <QHash>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace zub {
namespace {

const QString kEnviado = QStringLiteral("Enviado");
const QString kAEnviar = QStringLiteral("AEnviar");

struct DefPasta {
    QString nome;
    QString rotina;
    QString* filtro;
    bool conta;        // a bill folder (ContaHospitalar/ContaAmbulatorial)
    int tr;            // record type of a note folder
    int digitosNumero; // width of the note number column
    QString base;      // the statement up to the filter conditions
    QString alias;     // the table alias the conditions name
    QString ordem;     // the ordering, or empty
};

// The columns every note statement reads, and every bill statement, in this order: the rows are
// read by position.
const QString kColunasNota = QStringLiteral("Lote, Ano, Mes, Numero, Transmitido");
const QString kColunasConta =
    QStringLiteral("Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, GuiaAtendimento, CID, "
                   "Transmitido");

const QList<DefPasta>& Definicoes() {
    static const QList<DefPasta> d = {
        {QStringLiteral("ConsultaMedica"),
         QStringLiteral("MontaPastaConsulta"),
         &sFiltroConsultaMedica,
         false,
         25,
         3,
         QStringLiteral("SELECT ") + kColunasNota + QStringLiteral(" FROM NotaDes WHERE TR = 25 AND Tmp = 0"),
         {},
         QStringLiteral(" ORDER BY Ano,Mes,Numero")},
        {QStringLiteral("ProntoAtendimento"),
         QStringLiteral("MontaPastaProntoAtendimento"),
         &sFiltroProntoAtendimento,
         false,
         55,
         5,
         QStringLiteral("SELECT ") + kColunasNota + QStringLiteral(" FROM NotaDes WHERE TR = 55 AND Tmp = 0"),
         {},
         {}},
        {QStringLiteral("AtendimentoComplementar"),
         QStringLiteral("MontaPastaAtendimentoComplementar"),
         &sFiltroAtendimentoComplementar,
         false,
         35,
         5,
         QStringLiteral(
             "SELECT DISTINCT Nd.Lote, Nd.Ano, Nd.Mes, Nd.Numero, Nd.Transmitido FROM NotaDes AS Nd "
             "WHERE Nd.TR = 35 AND Nd.Tmp = 0"),
         QStringLiteral("Nd."),
         {}},
        {QStringLiteral("ContaHospitalar"),
         QStringLiteral("MontaPastaContaHospitalar"),
         &sFiltroContaHospitalar,
         true,
         75,
         5,
         QStringLiteral("SELECT ") + kColunasConta +
             QStringLiteral(" FROM ContaHospitalar Ch WHERE Ch.Ano <> 0 AND Ch.Tmp = 0"),
         QStringLiteral("Ch."),
         {}},
        {QStringLiteral("ContaAmbulatorial"),
         QStringLiteral("MontaPastaContaAmbulatorial"),
         &sFiltroContaAmbulatorial,
         true,
         85,
         5,
         QStringLiteral("SELECT ") + kColunasConta +
             QStringLiteral(" FROM ContaAmbulatorial Ca WHERE Ca.Ano <> 0 AND Ca.Tmp = 0"),
         QStringLiteral("Ca."),
         {}},
    };
    return d;
}

const DefPasta* AchaPasta(const QString& nome) {
    for (const DefPasta& d : Definicoes())
        if (d.nome == nome)
            return &d;
    return nullptr;
}

// A whole number written with at least n digits, zeros in front (Format "000").
QString Digitos(qint64 v, int n) {
    const QString s = QString::number(v < 0 ? -v : v).rightJustified(n, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + s : s;
}

// The year as Val("0" & Ano): Null, empty or not a number gives 0.
qint64 AnoDe(const Linha& l, int coluna) {
    const QVariant v = l.valor(coluna);
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return std::llround(Val(QStringLiteral("0") + v.toString()));
}

// The month-range value of a note filter month "MM/AAAA": its year followed by its month of
// two digits ("03/2004" gives "200403"), compared as text with the same of each note.
QString AnoMes(const QString& f) {
    return f.right(4) + EscreveComDigitos(f.left(2).trimmed(), 2);
}

// A filter date under the user's short date order, as a number yyyymmdd to compare with the
// bill's start day.
qint64 DataFiltro(const QString& f) {
    const QDate d = regional().leData(f.trimmed());
    if (!d.isValid())
        throw Erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel) +
                                                QStringLiteral(": data \"") + f + QLatin1Char('"'));
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

// The name pattern of a bill search, with "*" as the wildcard and every other character taken
// as itself: LIKE's own wildcards and the escape character are escaped. Case is folded here and
// on the column (zub_dobra), so that the match ignores case beyond ASCII.
QString PadraoNome(const QString& f) {
    QString p;
    p.reserve(f.size() + 4);
    p += QLatin1Char('%');
    for (QChar c : f) {
        if (c == QLatin1Char('*'))
            p += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\') + QString(c);
        else
            p += c;
    }
    p += QLatin1Char('%');
    return p.toCaseFolded();
}

void Dobra(sqlite3_context* ctx, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArray r = QString::fromUtf8(t, sqlite3_value_bytes(args[0])).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// The case folding of names for the search, on the workspace's connection (which a reopening
// replaces, so it is installed before each search that needs it). A refusal because the
// connection is busy leaves the earlier installation in place.
void InstalaDobra() {
    sqlite3* db = bdPrestador.espaco().conexao();
    if (db)
        sqlite3_create_function_v2(db, "zub_dobra", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Dobra,
                                   nullptr, nullptr, nullptr);
}

struct Filtro {
    QString f[5];
};

Filtro LeFiltro(const QString& s) {
    Filtro r;
    if (s.isEmpty())
        return r;
    for (int i = 0; i < 5; ++i)
        r.f[i] = PegaString(i + 1, s);
    return r;
}

// The statement of a folder with its filter: every typed value is a parameter.
QString Comando(const DefPasta& d, Parametros& p) {
    const Filtro f = LeFiltro(*d.filtro);
    const QString& a = d.alias;
    QString sql = d.base;
    if (!d.conta) {
        if (!f.f[1].trimmed().isEmpty()) {
            const QString anoMes = a + QStringLiteral("Ano || printf('%02d', ") + a + QStringLiteral("Mes)");
            sql += QStringLiteral(" AND ") + anoMes + QStringLiteral(" >= ? AND ") + anoMes +
                   QStringLiteral(" <= ?");
            p << AnoMes(f.f[1]) << AnoMes(f.f[2]);
        }
        if (!f.f[0].trimmed().isEmpty()) {
            sql += QStringLiteral(" AND ") + a + QStringLiteral("Numero = ?");
            p << f.f[0].trimmed();
        }
    } else {
        if (!SoNumeros(f.f[1]).isEmpty()) {
            const QString inicio = a + QStringLiteral("Ano * 10000 + ") + a + QStringLiteral("Mes * 100 + ") +
                                   a + QStringLiteral("Dia");
            sql += QStringLiteral(" AND ") + inicio + QStringLiteral(" >= ? AND ") + inicio +
                   QStringLiteral(" <= ?");
            p << DataFiltro(f.f[1]) << DataFiltro(f.f[2]);
        }
        if (!f.f[0].trimmed().isEmpty()) {
            sql += QStringLiteral(" AND ") + a + QStringLiteral("Numero = ?");
            p << f.f[0].trimmed();
        }
        if (!f.f[4].trimmed().isEmpty()) {
            InstalaDobra();
            sql += QStringLiteral(" AND zub_dobra(") + a + QStringLiteral("Nome) LIKE ? ESCAPE '\\'");
            p << PadraoNome(f.f[4]);
        }
        if (!f.f[3].trimmed().isEmpty()) {
            // Matricula is numeric: the typed digits compare as a number ("00123" finds 123).
            sql += QStringLiteral(" AND ") + a + QStringLiteral("Matricula = ?");
            p << f.f[3].trimmed();
        }
    }
    return sql + d.ordem;
}

// A whole number of a row that lists even when the value is missing or is not a number: the
// column then shows empty. The lot of a note, and the year, month and number of a bill, are
// read strictly instead: without them the item has no key and no tag to be found again.
std::optional<qint64> InteiroOuNada(const Linha& l, int coluna) {
    // One reading of the column: the smallest integer stands for Null (no month, day or number
    // is that).
    constexpr qint64 nulo = std::numeric_limits<qint64>::min();
    try {
        const qint64 v = l.inteiro(coluna, nulo);
        return v == nulo ? std::nullopt : std::optional<qint64>(v);
    } catch (const Erro&) {
        return std::nullopt;
    }
}

// A sent flag that cannot be read counts as not sent, as a missing one does.
bool Enviado(const Linha& l, int coluna) {
    try {
        return l.booleano(coluna, false);
    } catch (const Erro&) {
        return false;
    }
}

std::function<bool(const QString&, const QString&)>& ConsultaSelecao() {
    static std::function<bool(const QString&, const QString&)> f;
    return f;
}

} // namespace

QList<ItemPasta> LeItensPasta(const QString& nomePasta) {
    int ignoradas = 0;
    return LeItensPasta(nomePasta, ignoradas);
}

QList<ItemPasta> LeItensPasta(const QString& nomePasta, int& naoListadas) {
    const LinhasPasta linhas = LeLinhasPasta(nomePasta, naoListadas);
    QList<ItemPasta> itens;
    itens.reserve(linhas.conta());
    for (int i = 0; i < linhas.conta(); ++i)
        itens.append(linhas.item(i));
    return itens;
}

LinhasPasta LeLinhasPasta(const QString& nomePasta, int& naoListadas) {
    naoListadas = 0;
    const DefPasta* d = AchaPasta(nomePasta);
    if (!d)
        LancaErro(erros::ArgumentoInvalido, QStringLiteral("pasta \"") + nomePasta + QLatin1Char('"'));
    Parametros p;
    const QString sql = Comando(*d, p);
    LinhasPasta r;
    r.m_conta = d->conta;
    r.m_digitosNumero = d->digitosNumero;
    Consulta c = bdPrestador.consulta(sql, p);
    for (; !c.fim(); c.proxima()) {
        // Only the reading of a row's key values may fail here (the other values list empty); a
        // failure of the database itself comes from proxima() and ends the fill.
        try {
            LinhasPasta::Valores l;
            LinhasPasta::ValoresConta lc;
            if (d->conta) {
                // A year stored as a whole number is both the tag's and the key's.
                if (const Linha::Lido ano = c.lido(0); ano.tipo == Valor::Tipo::Inteiro) {
                    l.lote = l.ano = ano.inteiro;
                } else {
                    l.lote = c.inteiro(0);
                    l.ano = AnoDe(c, 0);
                }
                l.mes = c.inteiro(1);
                l.numero = c.inteiro(2);
                l.temMes = l.temNumero = true;
                if (const auto dia = InteiroOuNada(c, 3)) {
                    l.dia = *dia;
                    l.temDia = true;
                }
                // The texts of a row that is then left out stay in the buffer, unused.
                lc.dataFim = LinhasPasta::guarda(c, 4, r.m_textos);
                lc.matricula = LinhasPasta::guarda(c, 5, r.m_textos);
                lc.nome = LinhasPasta::guarda(c, 6, r.m_textos);
                lc.guia = LinhasPasta::guarda(c, 7, r.m_textos);
                lc.cid = LinhasPasta::guarda(c, 8, r.m_textos);
                l.enviado = Enviado(c, 9);
            } else {
                l.lote = c.inteiro(0);
                l.ano = AnoDe(c, 1);
                if (const auto mes = InteiroOuNada(c, 2)) {
                    l.mes = *mes;
                    l.temMes = true;
                }
                if (const auto numero = InteiroOuNada(c, 3)) {
                    l.numero = *numero;
                    l.temNumero = true;
                }
                l.enviado = Enviado(c, 4);
            }
            r.m_linhas.append(l);
            if (d->conta)
                r.m_contas.append(lc);
        } catch (const Erro&) {
            ++naoListadas;
        }
    }
    c.fecha();
    return r;
}

LinhasPasta::Guardado LinhasPasta::guarda(const Linha& l, int coluna, std::string& textos) {
    const Linha::Lido v = l.lido(coluna);
    Guardado g;
    g.tipo = quint8(v.tipo);
    switch (v.tipo) {
    case Valor::Tipo::Nulo:
        break;
    case Valor::Tipo::Inteiro:
        g.inteiro = v.inteiro;
        break;
    case Valor::Tipo::Real:
        g.real = v.real;
        break;
    case Valor::Tipo::Texto: {
        g.inicio = qint64(textos.size());
        if (v.texto) {
            const QByteArray u = v.texto->toUtf8();
            textos.append(u.constData(), size_t(u.size()));
        } else {
            textos.append(v.utf8.data(), size_t(v.utf8.size()));
        }
        g.tamanho = qint32(qint64(textos.size()) - g.inicio);
        break;
    }
    }
    return g;
}

// The text that Linha::texto(coluna, QString()) gives for the value as it was read.
QString LinhasPasta::textoDe(const Guardado& v) const {
    switch (Valor::Tipo(v.tipo)) {
    case Valor::Tipo::Nulo:
        return {};
    case Valor::Tipo::Inteiro:
        return Linha::textoDe(QVariant(qlonglong(v.inteiro)));
    case Valor::Tipo::Real:
        return Linha::textoDe(QVariant(v.real));
    case Valor::Tipo::Texto:
        return QString::fromUtf8(m_textos.data() + v.inicio, v.tamanho);
    }
    return {};
}

QString LinhasPasta::chave(int i) const {
    const Valores& l = m_linhas[i];
    return m_conta ? ChaveConta(l.ano, l.mes, l.numero) : ChaveNota(l.lote);
}

QString LinhasPasta::tag(int i) const {
    const Valores& l = m_linhas[i];
    return m_conta ? TagConta(l.lote, l.mes, l.numero) : TagNota(l.lote);
}

const QString& LinhasPasta::categoria(int i) const {
    return m_linhas[i].enviado ? kEnviado : kAEnviar;
}

QString LinhasPasta::texto(int i, int coluna) const {
    const Valores& l = m_linhas[i];
    const ValoresConta* lc = m_conta ? &m_contas[i] : nullptr;
    auto opcional = [](bool tem, qint64 v, int n) { return tem ? Digitos(v, n) : QString(); };
    if (!m_conta) {
        switch (coluna) {
        case 0:
            return Digitos(l.ano, 4);
        case 1:
            return opcional(l.temMes, l.mes, 2);
        case 2:
            return opcional(l.temNumero, l.numero, m_digitosNumero);
        default:
            return {};
        }
    }
    switch (coluna) {
    case 0:
        return Digitos(l.ano, 4) + Digitos(l.mes, 2) + QStringLiteral(" - ") + Digitos(l.numero, 5);
    case 1:
        return opcional(l.temDia, l.dia, 2);
    case 2: {
        // A bill without an end date, or with one that is not a date, still lists, with the
        // column empty.
        if (Valor::Tipo(lc->dataFim.tipo) == Valor::Tipo::Nulo)
            return {};
        const QString guardada = textoDe(lc->dataFim);
        auto mostrada = m_datas.constFind(guardada);
        if (mostrada == m_datas.constEnd()) {
            const QDateTime d = LeDataHora(guardada);
            mostrada = m_datas.insert(guardada, d.isValid() ? regional().formataData(d.date()) : QString());
        }
        return *mostrada;
    }
    case 3:
        return textoDe(lc->matricula);
    case 4:
        return textoDe(lc->nome);
    case 5:
        return textoDe(lc->guia);
    case 6:
        return textoDe(lc->cid);
    default:
        return {};
    }
}

ItemPasta LinhasPasta::item(int i) const {
    ItemPasta it;
    it.chave = chave(i);
    it.tag = tag(i);
    it.categoria = categoria(i);
    it.icone = it.categoria;
    for (int c = 0; c < colunas(); ++c)
        it.textos << texto(i, c);
    return it;
}

VisibilidadePastas VisibilidadePorTipo(int tipo) {
    VisibilidadePastas v{false, false, false, false};
    if (tipo < 0)
        return v;
    Consulta c =
        bdCustomiza.consulta(QStringLiteral("SELECT Codigo, TR35, TR55, TR75, TR85 FROM TipoPrestador"));
    for (; !c.fim(); c.proxima()) {
        // The code is a two-digit text matched by its numeric value ("02" is type 2).
        const auto codigo = c.textoOuNulo(0);
        if (!codigo || Val(*codigo) != double(tipo))
            continue;
        v.atendimentoComplementar = c.booleano(1, false);
        v.prontoAtendimento = c.booleano(2, false);
        v.contaHospitalar = c.booleano(3, false);
        v.contaAmbulatorial = c.booleano(4, false);
        break;
    }
    c.fecha();
    return v;
}

const QStringList& NomesPastas() {
    static const QStringList n = [] {
        QStringList r;
        for (const DefPasta& d : Definicoes())
            r << d.nome;
        return r;
    }();
    return n;
}

QString RotinaMontaPasta(const QString& nomePasta) {
    const DefPasta* d = AchaPasta(nomePasta);
    return d ? d->rotina : QString();
}

QString* FiltroDaPasta(const QString& nomePasta) {
    const DefPasta* d = AchaPasta(nomePasta);
    return d ? d->filtro : nullptr;
}

QString ChaveNota(qint64 lote) {
    // Made in one piece: a folder makes one for each of its notes.
    char texto[24] = {'*'};
    const auto fim = std::to_chars(texto + 1, texto + sizeof texto, lote).ptr;
    return QString::fromLatin1(texto, fim - texto);
}

QString ChaveConta(qint64 ano, qint64 mes, qint64 numero) {
    return QLatin1Char('*') + Digitos(ano, 4) + Digitos(mes, 2) + Digitos(numero, 5);
}

QString TagNota(qint64 lote) {
    return QString::number(lote);
}

QString TagConta(qint64 ano, qint64 mes, qint64 numero) {
    return QLatin1Char('p') + QString::number(ano) + Chr128() + QString::number(mes) + Chr128() +
           QString::number(numero) + Chr128();
}

bool ItemSelecionado(const QString& chave, const QString& pasta) {
    const auto& f = ConsultaSelecao();
    if (!f)
        return false;
    try {
        return f(chave, pasta);
    } catch (...) {
        return false;
    }
}

void DefineItemSelecionado(std::function<bool(const QString& chave, const QString& pasta)> consulta) {
    ConsultaSelecao() = std::move(consulta);
}

} // namespace zub
