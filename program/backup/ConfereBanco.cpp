#include "program/backup/ConfereBanco.h"

#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace zub {
namespace {

// The tokens of an SQL text as the engine reads it: identifiers and keywords in lower case
// (quoted or not), string literals whole, punctuation one character each, comments and spaces
// dropped. Two statements with the same tokens make the same object.
QStringList Fichas(const QString& sql) {
    QStringList r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql[i];
        if (ch.isSpace()) {
            ++i;
        } else if (ch == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[') ||
                   ch == QLatin1Char('\'')) {
            const QChar fecha = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            QString s;
            ++i;
            while (i < n) {
                if (sql[i] == fecha) {
                    if (fecha != QLatin1Char(']') && i + 1 < n && sql[i + 1] == fecha) {
                        s += fecha;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += sql[i++];
            }
            // A string literal keeps its quotes: it is a value, never a name.
            r << (ch == QLatin1Char('\'') ? QLatin1Char('\'') + s + QLatin1Char('\'') : s.toLower());
        } else if (ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$')) {
            const qsizetype ini = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') ||
                             sql[i] == QLatin1Char('$') || sql[i] == QLatin1Char('.')))
                ++i;
            r << sql.mid(ini, i - ini).toLower();
        } else {
            r << QString(ch);
            ++i;
        }
    }
    return r;
}

// The parts between the parentheses of "CREATE TABLE name (...)", each as its tokens joined
// by one space; false when the statement has another shape or anything after its list.
bool PartesDaTabela(const QString& sql, QStringList& partes) {
    const QStringList f = Fichas(sql);
    if (f.size() < 5 || f[0] != QLatin1String("create") || f[1] != QLatin1String("table") ||
        f[3] != QLatin1String("("))
        return false;
    int nivel = 0;
    QStringList atual;
    for (qsizetype i = 4; i < f.size(); ++i) {
        const QString& t = f[i];
        if (t == QLatin1String("(")) {
            ++nivel;
        } else if (t == QLatin1String(")")) {
            if (nivel == 0) {
                partes << atual.join(QLatin1Char(' '));
                return i == f.size() - 1; // nothing after the list (no WITHOUT ROWID, no STRICT)
            }
            --nivel;
        } else if (t == QLatin1String(",") && nivel == 0) {
            partes << atual.join(QLatin1Char(' '));
            atual.clear();
            continue;
        }
        atual << t;
    }
    return false;
}

QString Aspas(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// A column's part as the program writes it (making the table or adding the column).
QString ParteDaColuna(const TabelaEsquema& t, const CampoEsquema& c) {
    QString d = Aspas(c.nome) + QLatin1Char(' ') + DeclaracaoTipo(c.tipo, c.tamanho);
    if (t.chave.contains(c.nome))
        d += QStringLiteral(" NOT NULL");
    if (!c.padrao.isEmpty())
        d += QStringLiteral(" DEFAULT ") + c.padrao;
    return Fichas(d).join(QLatin1Char(' '));
}

// Databases of before the laboratory code became a text carry the relation to the
// laboratories' table and the code's old type, until their first opening rebuilds the tables.
bool DaRelacaoAntiga(const QString& tabela, const QString& parte) {
    static const QRegularExpression relacao(
        QStringLiteral("^constraint %1 foreign key \\( [a-z_0-9 ,]+ \\) references abaprecsol( \\( "
                       "[a-z_0-9 ,]+ \\))?$")
            .arg(RelacaoLaboratorio.toLower()));
    static const QRegularExpression codigoAntigo(
        QStringLiteral("^(bi_labo|codlabo) [a-z]+( \\( [0-9]+ \\))?$"));
    const QString t = tabela.toLower();
    if (t == QLatin1String("temprelacaoconta") && relacao.match(parte).hasMatch())
        return true;
    return (t == QLatin1String("temprelacaoconta") || t == QLatin1String("abaprecsol") ||
            t == QLatin1String("despesasambu") || t == QLatin1String("despesashosp")) &&
           codigoAntigo.match(parte).hasMatch();
}

QString DiferencaTabela(ConexaoAvulsa& c, const TabelaEsquema& t, const QString& sql) {
    QStringList partes;
    if (!PartesDaTabela(sql, partes))
        return QStringLiteral("a tabela %1 tem uma definição que o sistema não faz").arg(t.nome);
    QStringList sobra = partes;
    for (const CampoEsquema& campo : t.campos) {
        const qsizetype i = sobra.indexOf(ParteDaColuna(t, campo));
        if (i >= 0) {
            sobra.removeAt(i);
            continue;
        }
        const QString nome = Fichas(Aspas(campo.nome)).value(0);
        const auto antiga = std::find_if(sobra.begin(), sobra.end(), [&](const QString& p) {
            return p.startsWith(nome + QLatin1Char(' ')) && DaRelacaoAntiga(t.nome, p);
        });
        if (antiga != sobra.end()) {
            sobra.erase(antiga);
            continue;
        }
        if (!campo.atualizacao && !t.atualizacao)
            return QStringLiteral("a coluna %1.%2 falta ou é diferente").arg(t.nome, campo.nome);
    }
    if (!t.chave.isEmpty()) {
        QStringList k;
        for (const QString& n : t.chave)
            k << Aspas(n);
        const QString chave =
            Fichas(QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')'))
                .join(QLatin1Char(' '));
        if (!sobra.removeOne(chave))
            return QStringLiteral("a chave da tabela %1 falta ou é diferente").arg(t.nome);
    }
    sobra.erase(std::remove_if(sobra.begin(), sobra.end(),
                               [&](const QString& p) { return DaRelacaoAntiga(t.nome, p); }),
                sobra.end());
    if (!sobra.isEmpty())
        return QStringLiteral("a tabela %1 tem algo que o sistema não faz: %2").arg(t.nome, sobra.first());
    // Hidden or generated columns never show in the parts above as the program's.
    for (const QStringList& l :
         c.linhas(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden <> 0"), {t.nome}))
        return QStringLiteral("a tabela %1 tem a coluna oculta %2").arg(t.nome, l.value(0));
    return {};
}

QString DiferencaIndice(const QString& nome, const QString& tabela, const QString& sql, bool semSql) {
    const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), tabela);
    if (!t)
        return QStringLiteral("o índice %1 é de uma tabela que o sistema não tem").arg(nome);
    if (semSql) {
        // The engine's own index of a primary key.
        if (!t->chave.isEmpty() &&
            nome.startsWith(QStringLiteral("sqlite_autoindex_") + t->nome + QLatin1Char('_'),
                            Qt::CaseInsensitive))
            return {};
        return QStringLiteral("o índice %1 não é do sistema").arg(nome);
    }
    const QString fichas = Fichas(sql).join(QLatin1Char(' '));
    for (const QString& s : SqlCriaIndices(*t, {})) {
        if (Fichas(s).join(QLatin1Char(' ')) == fichas)
            return {};
    }
    return QStringLiteral("o índice %1 não é do sistema").arg(nome);
}

// The tables whose rows are a provider's notes, bills and their findings.
const QStringList& TabelasDeFaturamento() {
    static const QStringList t = {QStringLiteral("NotaDes"),          QStringLiteral("NotaLan25"),
                                  QStringLiteral("NotaLan35"),        QStringLiteral("NotaLan55"),
                                  QStringLiteral("ContaHospitalar"),  QStringLiteral("ContaAmbulatorial"),
                                  QStringLiteral("HonorariosHosp"),   QStringLiteral("HonorariosAmbu"),
                                  QStringLiteral("DespesasHosp"),     QStringLiteral("DespesasAmbu"),
                                  QStringLiteral("ServicosHosp"),     QStringLiteral("ServicosAmbu"),
                                  QStringLiteral("Ocorrencia"),       QStringLiteral("TempRelacao"),
                                  QStringLiteral("TempRelacaoConta"), QStringLiteral("Reanalise"),
                                  QStringLiteral("Auditoria")};
    return t;
}

} // namespace

QString DiferencaEsquema(ConexaoAvulsa& c) {
    const QList<QStringList> objetos = c.linhas(
        QStringLiteral("SELECT type, name, tbl_name, sql, sql IS NULL FROM sqlite_master ORDER BY rowid"));
    for (const QStringList& o : objetos) {
        const QString& tipo = o.value(0);
        const QString& nome = o.value(1);
        if (tipo == QLatin1String("table")) {
            const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), nome);
            if (!t)
                return QStringLiteral("a tabela %1 não é do sistema").arg(nome);
            const QString d = DiferencaTabela(c, *t, o.value(3));
            if (!d.isEmpty())
                return d;
        } else if (tipo == QLatin1String("index")) {
            const QString d = DiferencaIndice(nome, o.value(2), o.value(3), o.value(4) == QLatin1String("1"));
            if (!d.isEmpty())
                return d;
        } else {
            // Triggers and views: the program makes none.
            return QStringLiteral("o banco tem %1 %2, que o sistema não faz")
                .arg(tipo == QLatin1String("trigger") ? QStringLiteral("o gatilho")
                     : tipo == QLatin1String("view")  ? QStringLiteral("a visão")
                                                      : QStringLiteral("o objeto"),
                     nome);
        }
    }
    for (const TabelaEsquema& t : EsquemaPrestador()) {
        if (t.atualizacao)
            continue;
        const bool tem = std::any_of(objetos.begin(), objetos.end(), [&](const QStringList& o) {
            return o.value(0) == QLatin1String("table") &&
                   o.value(1).compare(t.nome, Qt::CaseInsensitive) == 0;
        });
        if (!tem)
            return QStringLiteral("falta a tabela %1").arg(t.nome);
    }
    return {};
}

DestinoBanco DestinoDaEntrada(const QString& entrada, const QMap<qint64, QString>& nomes) {
    static const QRegularExpression pasta(QStringLiteral("^cod([0-9]{1,9})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    DestinoBanco d;
    const QStringList partes = entrada.split(QLatin1Char('/'));
    if (partes.last().compare(QLatin1String("ZubWin.Mdb"), Qt::CaseInsensitive) != 0)
        return d;
    if (partes.size() == 1) {
        d.tipo = DestinoBanco::Modelo;
    } else if (partes.size() == 2) {
        const auto m = pasta.match(partes.first());
        if (m.hasMatch()) {
            d.tipo = DestinoBanco::Prestador;
            d.numero = m.captured(1).toLongLong();
            d.nome = nomes.value(d.numero);
        }
    }
    return d;
}

QString DiferencaDados(ConexaoAvulsa& c, const DestinoBanco& d) {
    if (d.tipo == DestinoBanco::Modelo) {
        if (c.linhas(QStringLiteral("SELECT COUNT(*) FROM Prestador")).value(0).value(0) !=
            QLatin1String("0"))
            return QStringLiteral("o banco vazio do sistema tem dados de prestador");
        for (const QString& t : TabelasDeFaturamento()) {
            const QList<QStringList> existe = c.linhas(
                QStringLiteral(
                    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {t});
            if (existe.value(0).value(0) == QLatin1String("0"))
                continue;
            if (!c.linhas(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)).isEmpty())
                return QStringLiteral("o banco vazio do sistema tem registros na tabela %1").arg(t);
        }
    } else if (d.tipo == DestinoBanco::Prestador) {
        const QList<QStringList> p =
            c.linhas(QStringLiteral("SELECT Numero, typeof(Numero), Nome FROM Prestador LIMIT 2"));
        if (p.size() != 1)
            return QStringLiteral("o banco tem %1 prestadores, e não um").arg(p.size());
        if (p[0].value(1) != QLatin1String("integer") || p[0].value(0).toLongLong() != d.numero)
            return QStringLiteral("o banco é do prestador %1, e não do %2").arg(p[0].value(0)).arg(d.numero);
        if (!d.nome.isEmpty() && p[0].value(2).trimmed() != d.nome.trimmed())
            return QStringLiteral("o banco é do prestador \"%1\", e não de \"%2\"")
                .arg(p[0].value(2).trimmed(), d.nome.trimmed());
    }
    return {};
}

} // namespace zub
