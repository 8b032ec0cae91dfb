#include "program/backup/ConfereBanco.h"

#include "plataforma/Texto.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/ErrosBanco.h"
#include "program/core/bd/Esquema.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace zub {
namespace {

// The engine's own rules for the text of a statement: its spaces are the ASCII ones only, and
// every character past ASCII belongs to a name (a no-break space is part of a name or a type,
// never a space between two words).
bool EspacoDoBanco(QChar ch) {
    const char16_t u = ch.unicode();
    return u == u' ' || (u >= 9 && u <= 13);
}

bool LetraDoBanco(QChar ch) {
    const char16_t u = ch.unicode();
    return u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_' || u == u'$';
}

// Names are the same in any case of their ASCII letters (and only of those).
QString MinusculasAscii(QString s) {
    for (QChar& ch : s) {
        if (ch.unicode() >= u'A' && ch.unicode() <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return s;
}

bool PalavraChave(const QString& palavra) {
    const QByteArray u = palavra.toUtf8();
    return sqlite3_keyword_check(u.constData(), int(u.size())) != 0;
}

// The tokens of an SQL text as the engine reads it: a keyword as itself in lower case; a name,
// quoted in any style or not, as "name" in lower case (so a quoted keyword is a name, as for
// the engine); string literals whole; numbers as written; punctuation one character each;
// comments and spaces dropped. Two statements with the same tokens make the same object.
QStringList Fichas(const QString& sql) {
    QStringList r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql[i];
        if (EspacoDoBanco(ch)) {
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
            r << (ch == QLatin1Char('\'') ? QLatin1Char('\'') + s + QLatin1Char('\'')
                                          : QLatin1Char('"') + MinusculasAscii(s) + QLatin1Char('"'));
        } else if (LetraDoBanco(ch)) {
            const qsizetype ini = i;
            const bool numero = ch.unicode() >= u'0' && ch.unicode() <= u'9';
            while (i < n && (LetraDoBanco(sql[i]) || (numero && sql[i] == QLatin1Char('.'))))
                ++i;
            const QString palavra = MinusculasAscii(sql.mid(ini, i - ini));
            r << (numero || PalavraChave(palavra) ? palavra : QLatin1Char('"') + palavra + QLatin1Char('"'));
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
bool TabelaDaRelacaoAntiga(const QString& tabela) {
    const QString t = tabela.toLower();
    return t == QLatin1String("temprelacaoconta") || t == QLatin1String("abaprecsol") ||
           t == QLatin1String("despesasambu") || t == QLatin1String("despesashosp");
}

bool CodigoLaboratorio(const QString& coluna) {
    return coluna.compare(QLatin1String("BI_Labo"), Qt::CaseInsensitive) == 0 ||
           coluna.compare(QLatin1String("CodLabo"), Qt::CaseInsensitive) == 0;
}

bool DaRelacaoAntiga(const QString& tabela, const QString& parte) {
    static const QRegularExpression relacao(
        QStringLiteral("^constraint \"%1\" foreign key \\( \"[a-z_0-9]+\"( , \"[a-z_0-9]+\")* \\) references "
                       "\"abaprecsol\"( \\( \"[a-z_0-9]+\"( , \"[a-z_0-9]+\")* \\))?$")
            .arg(RelacaoLaboratorio.toLower()));
    static const QRegularExpression codigoAntigo(
        QStringLiteral("^\"(bi_labo|codlabo)\" \"[a-z]+\"( \\( [0-9]+ \\))?$"));
    if (!TabelaDaRelacaoAntiga(tabela))
        return false;
    if (tabela.compare(QLatin1String("TempRelacaoConta"), Qt::CaseInsensitive) == 0 &&
        relacao.match(parte).hasMatch())
        return true;
    return codigoAntigo.match(parte).hasMatch();
}

// A declared type as the engine takes it for the column's affinity: spaces, quotes and the
// case of its letters aside.
QString TipoComparavel(const QString& tipo) {
    QString r;
    for (const QChar ch : tipo) {
        if (!EspacoDoBanco(ch) && ch != QLatin1Char('"') && ch != QLatin1Char('`') &&
            ch != QLatin1Char('[') && ch != QLatin1Char(']') && ch != QLatin1Char('\''))
            r += ch;
    }
    return MinusculasAscii(r);
}

// The text of the statement holds nothing beyond the columns and key the program writes (no
// check, collation, conflict clause or relation, which the engine reports nowhere else).
QString DiferencaTexto(const TabelaEsquema& t, const QString& sql) {
    QStringList partes;
    if (!PartesDaTabela(sql, partes))
        return QStringLiteral("a tabela %1 tem uma definição que o sistema não faz").arg(t.nome);
    QStringList sobra = partes;
    for (const CampoEsquema& campo : t.campos)
        sobra.removeOne(ParteDaColuna(t, campo));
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
    return {};
}

// The table as the engine describes it: its kind, its columns in order (name, declared type,
// NOT NULL, default, place in the key, hidden) and its relations. The columns an upgrade adds
// come after the others, in the schema's order; `atualizado` false lets them be missing (and,
// for a table the upgrades make, any of its columns: the upgrade adds or makes them).
QString DiferencaColunas(ConexaoAvulsa& c, const TabelaEsquema& t, bool atualizado) {
    const QList<QStringList> tipo = c.linhas(
        QStringLiteral("SELECT type, wr, strict FROM pragma_table_list(?) WHERE schema = 'main'"), {t.nome});
    if (tipo.size() != 1 || tipo[0].value(0) != QLatin1String("table") ||
        tipo[0].value(1) != QLatin1String("0") || tipo[0].value(2) != QLatin1String("0"))
        return QStringLiteral("a tabela %1 é de um tipo que o sistema não faz").arg(t.nome);

    QList<const CampoEsquema*> esperadas;
    for (const CampoEsquema& campo : t.campos) {
        if (!campo.atualizacao)
            esperadas << &campo;
    }
    for (const CampoEsquema& campo : t.campos) {
        if (campo.atualizacao)
            esperadas << &campo;
    }
    const QList<QStringList> colunas =
        c.linhas(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, dflt_value IS NULL, pk, hidden "
                                "FROM pragma_table_xinfo(?) ORDER BY cid"),
                 {t.nome});
    qsizetype i = 0;
    for (const CampoEsquema* e : esperadas) {
        const QStringList* atual = i < colunas.size() ? &colunas[i] : nullptr;
        if (!atual || MinusculasAscii(atual->value(0)) != MinusculasAscii(e->nome)) {
            if (!atualizado && (e->atualizacao || t.atualizacao))
                continue;
            return QStringLiteral("a coluna %1.%2 falta ou está fora do lugar").arg(t.nome, e->nome);
        }
        ++i;
        const QString& nome = atual->value(0);
        const bool tipoAntigo = TabelaDaRelacaoAntiga(t.nome) && CodigoLaboratorio(nome);
        if (TipoComparavel(atual->value(1)) != TipoComparavel(DeclaracaoTipo(e->tipo, e->tamanho)) &&
            !tipoAntigo)
            return QStringLiteral("a coluna %1.%2 tem o tipo \"%3\", e não %4")
                .arg(t.nome, nome, atual->value(1), DeclaracaoTipo(e->tipo, e->tamanho));
        const qsizetype naChave = t.chave.indexOf(e->nome) + 1;
        if (atual->value(2) != QString::number(naChave > 0 ? 1 : 0))
            return QStringLiteral("a coluna %1.%2 %3 nula")
                .arg(t.nome, nome, naChave > 0 ? QStringLiteral("aceita") : QStringLiteral("não aceita"));
        const bool semPadrao = atual->value(4) == QLatin1String("1");
        if (semPadrao != e->padrao.isEmpty() || (!semPadrao && atual->value(3) != e->padrao))
            return QStringLiteral("a coluna %1.%2 tem outro valor padrão").arg(t.nome, nome);
        if (atual->value(5) != QString::number(naChave))
            return QStringLiteral("a chave da tabela %1 falta ou é diferente").arg(t.nome);
        if (atual->value(6) != QLatin1String("0"))
            return QStringLiteral("a tabela %1 tem a coluna oculta %2").arg(t.nome, nome);
    }
    if (i < colunas.size())
        return QStringLiteral("a tabela %1 tem a coluna %2, que o sistema não faz ou põe em outro lugar")
            .arg(t.nome, colunas[i].value(0));

    for (const QStringList& r :
         c.linhas(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(?)"), {t.nome})) {
        if (t.nome != QLatin1String("TempRelacaoConta") ||
            r.value(0).compare(QLatin1String("AbaPrecSol"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("a tabela %1 tem uma relação que o sistema não faz").arg(t.nome);
    }
    return {};
}

// The table's indexes as the engine describes them, both ways: the engine's own index of the
// key, and each unique index of the program under its name, over its columns in order
// (ascending, the plain collation, no condition); no other index.
QString DiferencaIndices(ConexaoAvulsa& c, const TabelaEsquema& t) {
    // Each as "name|origin|unique|columns" in lower case, with the name to tell.
    QList<std::pair<QString, QString>> esperados;
    if (!t.chave.isEmpty())
        esperados.append(
            {QStringLiteral("|pk|1|") + MinusculasAscii(t.chave.join(QLatin1Char(','))), QString()});
    for (const QStringList& u : t.unicos) {
        const QString nome = t.nome + QLatin1Char('_') + u.join(QLatin1Char('_'));
        esperados.append(
            {MinusculasAscii(nome) + QStringLiteral("|c|1|") + MinusculasAscii(u.join(QLatin1Char(','))),
             nome});
    }
    const QList<QStringList> indices = c.linhas(
        QStringLiteral("SELECT name, origin, \"unique\", partial FROM pragma_index_list(?) ORDER BY name"),
        {t.nome});
    for (const QStringList& l : indices) {
        const QString& nome = l.value(0);
        QStringList colunas;
        bool simples = l.value(3) == QLatin1String("0");
        for (const QStringList& k : c.linhas(
                 QStringLiteral("SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 "
                                "ORDER BY seqno"),
                 {nome})) {
            simples = simples && k.value(0).toInt() >= 0 && k.value(2) == QLatin1String("0") &&
                      k.value(3).compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0;
            colunas << MinusculasAscii(k.value(1));
        }
        const QString origem = l.value(1);
        const QString descrito = (origem == QLatin1String("pk") ? QString() : MinusculasAscii(nome)) +
                                 QLatin1Char('|') + origem + QLatin1Char('|') + l.value(2) +
                                 QLatin1Char('|') + colunas.join(QLatin1Char(','));
        const auto achado = std::find_if(esperados.begin(), esperados.end(),
                                         [&](const auto& e) { return e.first == descrito; });
        if (!simples || achado == esperados.end())
            return QStringLiteral("o índice %1 não é do sistema").arg(nome);
        esperados.erase(achado);
    }
    if (!esperados.isEmpty()) {
        const QString& falta = esperados.first().second;
        return falta.isEmpty() ? QStringLiteral("a chave da tabela %1 falta ou é diferente").arg(t.nome)
                               : QStringLiteral("falta o índice %1 da tabela %2").arg(falta, t.nome);
    }
    return {};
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

// The text columns that the billing files carry as they are stored: the provider's name in
// every file's header, the beneficiary's name of the note lines (and the name of the
// attachment of the complementary ones), the codes of the bills and of their lines.
const QList<std::pair<QString, QStringList>>& TextosDosArquivos() {
    static const QStringList conta = {QStringLiteral("MotivoCobranca"), QStringLiteral("CID")};
    static const QStringList despesas = {QStringLiteral("CodigoDespesa"), QStringLiteral("BI_Labo"),
                                         QStringLiteral("BI_Medi"),       QStringLiteral("BI_Apre"),
                                         QStringLiteral("CGCCPF"),        QStringLiteral("unidadeMedida")};
    static const QList<std::pair<QString, QStringList>> t = {
        {QStringLiteral("Prestador"), {QStringLiteral("Nome")}},
        {QStringLiteral("NotaLan25"), {QStringLiteral("Nome")}},
        {QStringLiteral("NotaLan35"), {QStringLiteral("Nome"), QStringLiteral("arquivoPDF")}},
        {QStringLiteral("NotaLan55"), {QStringLiteral("Nome")}},
        {QStringLiteral("ContaHospitalar"), conta},
        {QStringLiteral("ContaAmbulatorial"), conta},
        {QStringLiteral("HonorariosHosp"), {QStringLiteral("CodigoHonorario")}},
        {QStringLiteral("HonorariosAmbu"), {QStringLiteral("CodigoHonorario")}},
        {QStringLiteral("DespesasHosp"), despesas},
        {QStringLiteral("DespesasAmbu"), despesas},
        {QStringLiteral("ServicosHosp"), {QStringLiteral("CodigoServico")}},
        {QStringLiteral("ServicosAmbu"), {QStringLiteral("CodigoServico")}},
    };
    return t;
}

// The length of the well-formed UTF-8 sequence of a character past ASCII that starts at `p`
// (`resta` bytes left), or 0 when the bytes there form none: a byte that starts no sequence
// (0x80 to 0xBF, 0xC0, 0xC1, 0xF5 and up), a sequence cut short, an overlong form (C0 AF,
// E0 80 AF), a surrogate (ED A0 80) or a code past U+10FFFF. The program reads such bytes as
// replacement characters.
int SequenciaUtf8(const unsigned char* p, qsizetype resta) {
    const unsigned char b = p[0];
    int n;
    unsigned char menor = 0x80, maior = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            menor = 0xA0;
        else if (b == 0xED)
            maior = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            menor = 0x90;
        else if (b == 0xF4)
            maior = 0x8F;
    } else {
        return 0;
    }
    if (resta < n || p[1] < menor || p[1] > maior)
        return 0;
    for (int i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return n;
}

// The character of the well-formed UTF-8 sequence of `n` bytes at `p`.
char32_t CaractereUtf8(const unsigned char* p, int n) {
    char32_t c = n == 1 ? p[0] : p[0] & (0xFF >> (n + 1));
    for (int i = 1; i < n; ++i)
        c = c << 6 | (p[i] & 0x3F);
    return c;
}

// What in the bytes of a text has no place in a field of a billing file, for the message: a
// control character (the one rule of the text the program reads: CaractereDeControle) or bytes
// that are not UTF-8; empty when nothing.
QString DefeitoNoTexto(const unsigned char* p, qsizetype n) {
    for (qsizetype i = 0; i < n;) {
        const int s = p[i] < 0x80 ? 1 : SequenciaUtf8(p + i, n - i);
        if (s > 0) {
            const char32_t c = CaractereUtf8(p + i, s);
            if (CaractereDeControle(c))
                return QStringLiteral("tem o caractere de controle U+%1")
                    .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            i += s;
            continue;
        }
        // The bytes told: from the first that is wrong, those past ASCII that follow it (a few).
        QStringList bytes;
        for (qsizetype j = i; j < n && j < i + 4 && (j == i || p[j] >= 0x80); ++j)
            bytes << QStringLiteral("%1").arg(uint(p[j]), 2, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("tem um texto que não é UTF-8 válido (%1 %2)")
            .arg(bytes.size() == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"),
                 bytes.join(QLatin1Char(' ')));
    }
    return {};
}

// The first value of `colunas` of `tabela` whose bytes hold a control character or are not
// UTF-8, read as the engine holds them (every byte, past a NUL too; a value stored as a blob,
// which the program reads as the text of its bytes, as well); empty when none.
QString DefeitoNaTabela(ConexaoAvulsa& c, const QString& tabela, const QStringList& colunas) {
    QStringList nomes;
    for (const QString& col : colunas)
        nomes << Aspas(col);
    const QByteArray sql = (QStringLiteral("SELECT rowid, ") + nomes.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM ") + Aspas(tabela) + QStringLiteral(" ORDER BY rowid"))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.conexao(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(c.conexao()));
        sqlite3_finalize(st);
        throw Erro(erros::ErroBanco, erro);
    }
    QString achado;
    int rc;
    while (achado.isEmpty() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < colunas.size() && achado.isEmpty(); ++i) {
            const int tipo = sqlite3_column_type(st, i + 1);
            if (tipo != SQLITE_TEXT && tipo != SQLITE_BLOB)
                continue;
            // The bytes as stored: the database's encoding is UTF-8 (DiferencaEsquema), so the
            // engine converts nothing, and nothing is decoded before it is checked.
            const auto* t = static_cast<const unsigned char*>(sqlite3_column_blob(st, i + 1));
            const QString defeito = DefeitoNoTexto(t, sqlite3_column_bytes(st, i + 1));
            if (!defeito.isEmpty())
                achado = QStringLiteral("a coluna %1.%2 da linha %3 ")
                             .arg(tabela, colunas[i])
                             .arg(sqlite3_column_int64(st, 0)) +
                         defeito;
        }
    }
    if (achado.isEmpty() && rc != SQLITE_DONE) {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(c.conexao()));
        sqlite3_finalize(st);
        throw Erro(erros::ErroBanco, erro);
    }
    sqlite3_finalize(st);
    return achado;
}

} // namespace

QString DiferencaEsquema(ConexaoAvulsa& c, bool atualizado) {
    // The program's databases are attached to one connection, which takes one text encoding.
    const QString codificacao = c.linhas(QStringLiteral("PRAGMA encoding")).value(0).value(0);
    if (codificacao != QLatin1String("UTF-8"))
        return QStringLiteral("o banco usa a codificação %1, e o sistema usa UTF-8").arg(codificacao);
    const QList<QStringList> objetos =
        c.linhas(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    for (const QStringList& o : objetos) {
        const QString& tipo = o.value(0);
        const QString& nome = o.value(1);
        if (tipo == QLatin1String("table")) {
            const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), nome);
            if (!t)
                return QStringLiteral("a tabela %1 não é do sistema").arg(nome);
            QString d = DiferencaColunas(c, *t, atualizado);
            if (d.isEmpty())
                d = DiferencaIndices(c, *t);
            if (d.isEmpty())
                d = DiferencaTexto(*t, o.value(3));
            if (!d.isEmpty())
                return d;
        } else if (tipo == QLatin1String("index")) {
            // Compared with its table's (above); one of a table the program does not have:
            if (!AchaTabela(EsquemaPrestador(), o.value(2)))
                return QStringLiteral("o índice %1 é de uma tabela que o sistema não tem").arg(nome);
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
        if (t.atualizacao && !atualizado)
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
DestinoBanco DestinoDaEntrada(const QString& entrada, const QMap<QString, QString>& nomes) {
    DestinoBanco d;
    if (EhModeloPrestador(entrada)) {
        d.tipo = DestinoBanco::Modelo;
    } else if (const std::optional<QString> codigo = CodigoDoBancoDePrestador(entrada)) {
        d.tipo = DestinoBanco::Prestador;
        d.numero = *codigo;
        d.nome = nomes.value(entrada.section(QLatin1Char('/'), 0, 0));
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
        // The provider's number, as digits, against the code its folder names, as digits: whatever
        // their length (a code the row's integer cannot hold is no provider's of this database).
        if (p[0].value(1) != QLatin1String("integer") || CodigoDoNumero(p[0].value(0)) != d.numero)
            return QStringLiteral("o banco é do prestador %1, e não do %2").arg(p[0].value(0), d.numero);
        // A name compared only where the configuration gives one: a blank one names no provider.
        if (!d.nome.trimmed().isEmpty() && p[0].value(2).trimmed() != d.nome.trimmed())
            return QStringLiteral("o banco é do prestador \"%1\", e não de \"%2\"")
                .arg(p[0].value(2).trimmed(), d.nome.trimmed());
    }
    return {};
}

QString DiferencaTextos(ConexaoAvulsa& c) {
    for (const auto& [tabela, colunas] : TextosDosArquivos()) {
        // The columns of the upgrades are missing from older databases.
        // A name is the same column in any case of its letters, as for the engine.
        QStringList presentes;
        for (const QStringList& l :
             c.linhas(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela})) {
            for (const QString& col : colunas) {
                if (MinusculasAscii(l.value(0)) == MinusculasAscii(col))
                    presentes << col;
            }
        }
        if (presentes.isEmpty())
            continue;
        const QString d = DefeitoNaTabela(c, tabela, presentes);
        if (!d.isEmpty())
            return d;
    }
    return {};
}

} // namespace zub
