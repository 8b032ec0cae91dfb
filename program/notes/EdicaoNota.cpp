/*
 * Loads a note of a given type from NotaDes and its lines from that type's line table into an
 * editing state, checks it against ordered rule lists, and writes it back. CarregaNota reads the
 * header and its stamp, then CarregaLinhas turns each stored column into the text the list shows.
 * GravaNota runs its writes inside GravaNoBanco: it inserts a new header under the next Lote or
 * updates the stored one under its stamp, and then writes the lines. After a successful save the
 * editing state is reset to match what was stored. The regras factories build the header and line
 * checks that ConfereNota runs in order.
 */
#include "program/notes/EdicaoNota.h"

#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/TextoTransportavel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Gravacao.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/folders/Pastas.h"

#include <QDate>
#include <cmath>

namespace zub {

namespace {

// Zero-pads to `digitos` places, so Digitos(7, 2) gives "07" and Digitos(2024, 4) gives "2024".
QString Digitos(qint64 n, int digitos) {
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

qint64 Inteiro(const QString& s) {
    return static_cast<qint64>(std::llround(Val(s)));
}

// A value of a line column as the list shows it.
QString LeColuna(const Linha& l, const ColunaNota& c) {
    const QVariant v = l.valor(c.nome);
    if (c.tipo == TipoColunaNota::Dinheiro)
        return Centavos::DeValor(v).texto();
    if (!v.isValid() || v.isNull())
        return c.nuloComoZeros ? QString(c.digitos, QLatin1Char('0')) : QString();
    switch (c.tipo) {
    case TipoColunaNota::Texto:
        return v.toString();
    case TipoColunaNota::CaminhoPrograma:
        return NoPrograma(v.toString());
    // A money column has already returned above; this case is listed so the switch names every
    // kind.
    case TipoColunaNota::Dinheiro:
        break;
    case TipoColunaNota::Documento: {
        // A document stored as text is reduced to its digits and rounded, and one stored as a
        // number is rounded, before FormataCPFCGC formats it.
        const qint64 n =
            v.typeId() == QMetaType::QString ? Inteiro(SoNumeros(v.toString())) : std::llround(v.toDouble());
        return FormataCPFCGC(QString::number(n));
    }
    case TipoColunaNota::Inteiro:
    case TipoColunaNota::Numero: {
        // Integer text stored in a number column is shown exactly as stored. A double is rounded,
        // a zero is shown empty when zeroVazio is set, and otherwise the value is padded to
        // `digitos`, so 42 with 4 digits gives "0042".
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        const qint64 n = v.typeId() == QMetaType::Double ? std::llround(v.toDouble()) : v.toLongLong();
        if (n == 0 && c.zeroVazio)
            return {};
        return c.digitos > 0 ? Digitos(n, c.digitos) : QString::number(n);
    }
    }
    return v.toString();
}

// A value of a line column as it is written: a number column left empty is written as Null.
Valor ValorColuna(const QString& texto, const ColunaNota& c) {
    // Text and program-path columns are written even when blank, so an empty name stays an empty
    // text and does not become Null.
    if (c.tipo == TipoColunaNota::Texto)
        return Valor(texto);
    if (c.tipo == TipoColunaNota::CaminhoPrograma)
        return Valor(RelativoAoPrograma(texto));
    if (texto.trimmed().isEmpty())
        return Valor(nullptr);
    switch (c.tipo) {
    case TipoColunaNota::Dinheiro: {
        // The list's own formatting: a text that is not an amount is a fault, never a 0.
        const auto v = Centavos::Le(texto);
        if (!v)
            throw Erro(erros::TipoIncompativel, QStringLiteral("Valor inválido: %1").arg(texto));
        return Valor(v->reais());
    }
    case TipoColunaNota::Documento: {
        // A document with no digits at all, such as "abc", is written as Null rather than 0.
        const QString digitos = SoNumeros(texto);
        if (digitos.isEmpty())
            return Valor(nullptr);
        return Valor(static_cast<long long>(digitos.toLongLong()));
    }
    default:
        // Integer and number columns are rounded by Inteiro before they are written.
        return Valor(static_cast<long long>(Inteiro(texto)));
    }
}

void GravaLinhas(const TipoNota& tipo, const NotaEmEdicao& nota, qint64 lote) {
    const QString& tabela = tipo.tabelaLinhas;
    const QList<int>& removidas = nota.linhas.removidas();
    // Deletions run only for a note already stored. The Lote is bound first and then one
    // placeholder per removed sequence, so removing 2 and 5 gives "IN (?,?)" bound to lote, 2, 5.
    if (!nota.inclusao && !removidas.isEmpty()) {
        Parametros p{lote};
        QStringList marcas;
        for (int n : removidas) {
            p << n;
            marcas << QStringLiteral("?");
        }
        bdPrestador.executa(QStringLiteral("DELETE FROM ") + tabela +
                                QStringLiteral(" WHERE Tmp = 0 AND Lote = ? AND Sequencia IN (") +
                                marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                            p);
    }
    QStringList nomes, marcas, atribuicoes;
    for (const ColunaNota& c : tipo.colunas) {
        nomes << c.nome;
        marcas << QStringLiteral("?");
        atribuicoes << c.nome + QStringLiteral(" = ?");
    }
    // Column names and placeholders come from the same loop over tipo.colunas, so the values built
    // below must follow that same order.
    const QString insere = QStringLiteral("INSERT INTO ") + tabela +
                           QStringLiteral(" (Tmp, Lote, Sequencia, ") + nomes.join(QStringLiteral(", ")) +
                           QStringLiteral(") VALUES (0, ?, ?, ") + marcas.join(QStringLiteral(", ")) +
                           QLatin1Char(')');
    const QString atualiza = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET Sequencia = ?, ") +
                             atribuicoes.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE Sequencia = ? AND Lote = ? AND Tmp = 0");
    // Deletions first, then the lines in ascending order: a renumbered line only moves down,
    // to a number already freed, and new lines follow the stored ones.
    for (const LinhaNota& l : nota.linhas.linhas()) {
        Parametros valores;
        for (int i = 0; i < tipo.colunas.size(); ++i)
            valores << ValorColuna(l.colunas.value(i), tipo.colunas.at(i));
        if (!l.gravada) {
            Parametros p{lote, l.sequencia};
            p += valores;
            bdPrestador.executa(insere, p);
        } else if (l.alterada) {
            // Binding order follows the placeholders of `atualiza`: the new sequence, then the
            // columns, then the stored sequence and the Lote in the WHERE clause. Lines that are
            // neither new nor altered are skipped.
            Parametros p{l.sequencia};
            p += valores;
            p << *l.gravada << lote;
            bdPrestador.executa(atualiza, p);
        }
    }
}

} // namespace

// The period is kept as "MM/YYYY", so "06/2024" gives year 2024 here and month 6 below.
int NotaEmEdicao::ano() const {
    return static_cast<int>(Val(mesAno.right(4)));
}

int NotaEmEdicao::mes() const {
    return static_cast<int>(Val(mesAno.left(2)));
}

qint64 NotaEmEdicao::numeroDigitado() const {
    return Inteiro(numero);
}

// This applies only to a stored note. It compares the typed number and the period text against
// what was loaded, so "6/2024" against a loaded "06/2024" counts as a change.
bool NotaEmEdicao::chaveMudou() const {
    return !inclusao && (numeroDigitado() != numeroCarregado || mesAno != mesAnoCarregado);
}

bool CarregaNota(const TipoNota& tipo, NotaEmEdicao& nota) {
    {
        // When no header row exists for this TR and Lote, the function returns false and leaves
        // `nota` untouched. The braces close this query before CarregaLinhas opens its own.
        Consulta c = bdPrestador.instantaneo(
            QStringLiteral("SELECT * FROM NotaDes WHERE Tmp = 0 AND TR = ? AND Lote = ?"),
            {tipo.tr, nota.lote});
        if (c.fim())
            return false;
        nota.carimbo = LeCarimbo(c);
        // A null Mes or Ano is read as 0 and shown as "00" or "0000".
        nota.mesAno = Digitos(c.inteiro("Mes", 0), 2) + QLatin1Char('/') + Digitos(c.inteiro("Ano", 0), 4);
        nota.numeroCarregado = c.inteiro("Numero", 0);
        nota.numero = Digitos(nota.numeroCarregado, tipo.digitosNumero);
        nota.mesAnoCarregado = nota.mesAno;
        nota.valores.clear();
        for (const QString& v : tipo.valores)
            nota.valores.insert(v, Centavos::DeValor(c.valor(v)).texto());
    }
    nota.inclusao = false;
    CarregaLinhas(tipo, nota);
    return true;
}

void CarregaLinhas(const TipoNota& tipo, NotaEmEdicao& nota) {
    nota.linhas.limpa();
    Consulta c = bdPrestador.instantaneo(QStringLiteral("SELECT * FROM ") + tipo.tabelaLinhas +
                                             QStringLiteral(" WHERE Tmp = 0 AND Lote = ? ORDER BY Sequencia"),
                                         {nota.lote});
    for (const Linha& l : c) {
        QStringList colunas;
        for (const ColunaNota& col : tipo.colunas)
            colunas << LeColuna(l, col);
        // Each line keeps its stored Sequencia, which GravaLinhas later uses to tell stored lines
        // from new ones and to find the row to update.
        nota.linhas.acrescentaGravada(static_cast<int>(l.inteiro("Sequencia")), colunas);
    }
}

Recusas GravaNota(const TipoNota& tipo, NotaEmEdicao& nota) {
    // `lote` is captured by reference, so the Lote that the insert picks is the one GravaLinhas
    // uses for the new note's lines.
    qint64 lote = nota.lote;
    QString carimboNovo;
    const auto corpo = [&]() -> Recusas {
        QStringList extras;
        Parametros valoresExtras;
        for (const QString& coluna : tipo.valores) {
            extras << coluna;
            // An amount box that cannot be read is written as 0, through ValorDaCaixa.
            valoresExtras << Valor(ValorDaCaixa(nota.valores.value(coluna)).reais());
        }
        if (nota.inclusao) {
            const QVariant maximo = bdPrestador.escalar(
                QStringLiteral("SELECT MAX(Lote) FROM NotaDes WHERE Tmp = 0 AND TR = ?"), {tipo.tr});
            // A new note gets one past the highest Lote of its TR. It gets 1 when the query
            // returns no valid value, which happens when the TR has no notes yet.
            lote = maximo.isValid() ? maximo.toLongLong() + 1 : 1;
            carimboNovo = TextoCarimbo(relogio().agora());
            QString colunas = QStringLiteral("Tmp, TR, Ano, Mes, Numero, Lote, CtrDatAlt");
            QString marcas = QStringLiteral("0, ?, ?, ?, ?, ?, ?");
            for (const QString& e : extras) {
                colunas += QStringLiteral(", ") + e;
                marcas += QStringLiteral(", ?");
            }
            Parametros p{tipo.tr, nota.ano(), nota.mes(), nota.numeroDigitado(), lote, carimboNovo};
            p += valoresExtras;
            bdPrestador.executa(QStringLiteral("INSERT INTO NotaDes (") + colunas +
                                    QStringLiteral(") VALUES (") + marcas + ')',
                                p);
        } else {
            // Every save of a stored note clears Transmitido, so an edited note is no longer
            // marked as sent. The key columns are rewritten only when the number or the period
            // changed.
            QString sql = QStringLiteral("UPDATE NotaDes SET Transmitido = ?");
            Parametros p{false};
            if (nota.chaveMudou()) {
                sql += QStringLiteral(", Ano = ?, Mes = ?, Numero = ?");
                p << nota.ano() << nota.mes() << nota.numeroDigitado();
            }
            for (const QString& e : extras)
                sql += QStringLiteral(", ") + e + QStringLiteral(" = ?");
            p += valoresExtras;
            sql += QStringLiteral(" WHERE Tmp = 0 AND TR = ? AND Lote = ?");
            p << tipo.tr << lote;
            // No row updated means the header is gone, and that is raised as an error instead of
            // being treated as a successful save.
            if (bdPrestador.executa(sql, p) == 0)
                throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
        }
        GravaLinhas(tipo, nota, lote);
        return {};
    };
    // A new note has no stored stamp to check. A stored note is saved against the stamp read when
    // it was loaded.
    const Recusas r = nota.inclusao ? GravaNoBanco(wsPadrao, corpo)
                                    : GravaNoBanco(wsPadrao, RegistroCarimbo::Nota(tipo.tr, nota.lote),
                                                   nota.carimbo, corpo);
    if (!r.isEmpty())
        return r;
    // Committed: the note is now the stored one, as a new opening would read it.
    if (nota.inclusao) {
        nota.lote = lote;
        nota.carimbo = carimboNovo;
        nota.inclusao = false;
    }
    nota.numeroCarregado = nota.numeroDigitado();
    nota.mesAnoCarregado = nota.mesAno;
    // The line list is rebuilt with every line marked as stored under its current sequence. This
    // clears the removals and the altered flags so the next save does not repeat them.
    ListaLinhas gravadas(nota.linhas.limite());
    for (const LinhaNota& l : nota.linhas.linhas())
        gravadas.acrescentaGravada(l.sequencia, l.colunas);
    nota.linhas = gravadas;
    return {};
}

// A blank or unreadable box counts as zero, so sums and saved amounts never fail on bad text.
Centavos ValorDaCaixa(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return Centavos();
    return Centavos::Le(texto).value_or(Centavos());
}

int DigitosInteiros(Centavos c) {
    // Converting through unsigned keeps the most negative value from overflowing. The count is of
    // rounded whole reais: 99950 cents gives 1000, which is 4 digits, while 99949 gives 999, which
    // is 3 digits. Zero gives 1.
    const quint64 abs = c.valor() < 0 ? 0 - static_cast<quint64>(c.valor()) : static_cast<quint64>(c.valor());
    return static_cast<int>(QString::number((abs + 50) / 100).size());
}

Centavos SomaColuna(const ListaLinhas& linhas, int coluna) {
    Centavos soma;
    for (const LinhaNota& l : linhas.linhas())
        soma += ValorDaCaixa(l.colunas.value(coluna));
    return soma;
}

// Rules run in table order. A warning is collected and checking goes on, but the first refusal
// stops it, so there is at most one refusal and rules after it are never checked.
ConferenciaNota ConfereNota(const RegrasNota& regras, const NotaEmEdicao& nota) {
    ConferenciaNota c;
    for (const RegraNota& r : regras) {
        auto recusa = r.verifica(nota);
        if (!recusa)
            continue;
        if (r.aviso) {
            c.avisos << *recusa;
            continue;
        }
        c.recusas << *recusa;
        break;
    }
    return c;
}

Recusas AplicaRegras(const RegrasNota& regras, const NotaEmEdicao& nota) {
    // Only refusals are kept; any warnings are dropped.
    return ConfereNota(regras, nota).recusas;
}

bool PeriodoForaDaValidade(const QString& mesAno, int anos, const QDate& hoje) {
    // A period that gives no valid date, such as month 13, counts as outside the validity.
    const QDate inicio(static_cast<int>(Val(mesAno.right(4))), static_cast<int>(Val(mesAno.left(2))), 1);
    if (!inicio.isValid())
        return true;
    // This counts the days from the period's first day up to the last day of the month before
    // today. From June 2024 to 12/12/2026 that is 924 - 12 = 912 days, or 2.5 years, which is
    // within 3. June 2022 gives 1643 days, or 4.5 years, which is outside. The test is strictly
    // greater, so exactly `anos` years is still within.
    const double dias = static_cast<double>(inicio.daysTo(hoje) - hoje.day());
    return dias / 365.0 > anos;
}

namespace regras {

RegraNota NumeroVazio(const QString& nome, const QString& campo, const QString& mensagem,
                      const QString& titulo) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                if (n.numero.trimmed().isEmpty())
                    return Recusa::Campo(campo, mensagem, titulo);
                return std::nullopt;
            }};
}

RegraNota NumeroNaoPositivo(const QString& nome, const QString& campo, const QString& mensagem,
                            const QString& titulo) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                if (Val(n.numero) <= 0)
                    return Recusa::Campo(campo, mensagem, titulo);
                return std::nullopt;
            }};
}

RegraNota Periodo(const QString& nome, const QString& campo) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                const QString m = RecusaMesAno(n.mesAno, true);
                if (!m.isEmpty())
                    return Recusa::Campo(campo, m);
                return std::nullopt;
            }};
}

RegraNota Validade(const QString& nome, int tr, const QString& campo, const QString& mensagem,
                   const QString& titulo) {
    return {
        nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
            // The number of years is read for this TR each time the check runs, and the date used
            // is the clock's current day.
            if (PeriodoForaDaValidade(n.mesAno, fValidade(tr, QStringLiteral("Validade")), relogio().hoje()))
                return Recusa::Campo(campo, mensagem, titulo);
            return std::nullopt;
        }};
}

RegraNota DiasDasLinhas(const QString& nome, const QString& lista, int colunaDia, const QString& titulo,
                        const QString& prefixoFuturo, int aba) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                const QDate hoje = relogio().hoje();
                const QList<LinhaNota>& linhas = n.linhas.linhas();
                // The first failing line stops the check, and its 0-based position in the list is
                // the one reported.
                for (int i = 0; i < linhas.size(); ++i) {
                    const int dia = static_cast<int>(Val(linhas.at(i).colunas.value(colunaDia)));
                    const QString texto = Digitos(dia, 2) + QLatin1Char('/') + n.mesAno;
                    // The day is checked inside the note's own period, so day 31 in "11/2026"
                    // fails here. The QDate is built only after this test passes.
                    if (!TestaData(texto))
                        return Recusa::Linha(lista, i, QStringLiteral("Dia inválido."), titulo, aba);
                    const QDate data(n.ano(), n.mes(), dia);
                    if (data > hoje)
                        return Recusa::Linha(lista, i,
                                             prefixoFuturo + regional().formataData(data) +
                                                 QStringLiteral(") não pode ser superior a data atual (") +
                                                 regional().formataData(hoje) + QStringLiteral(")."),
                                             titulo, aba);
                }
                return std::nullopt;
            }};
}

RegraNota SemLinhas(const QString& nome, const QString& lista, const QString& mensagem,
                    const QString& titulo) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                if (n.linhas.tamanho() == 0) {
                    Recusa r = Recusa::Campo(lista, mensagem, titulo, false);
                    return r;
                }
                return std::nullopt;
            }};
}

RegraNota Duplicada(const QString& nome, int tr, const QString& campo, const QString& mensagem,
                    const QString& titulo) {
    return {nome, [=](const NotaEmEdicao& n) -> std::optional<Recusa> {
                // Only a new note or one whose key changed is checked. For a changed key, the
                // note's own stored row still holds the old key, so it does not count against
                // itself.
                if (!n.inclusao && !n.chaveMudou())
                    return std::nullopt;
                const QVariant total =
                    bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM NotaDes WHERE TR = ? AND Tmp = "
                                                       "0 AND Ano = ? AND Mes = ? AND Numero = ?"),
                                        {tr, n.ano(), n.mes(), n.numeroDigitado()});
                if (total.toLongLong() > 0)
                    return Recusa::Campo(campo, mensagem, titulo, false);
                return std::nullopt;
            }};
}

RegraNota NaAba(RegraNota regra, int aba) {
    // The original check is copied into the new lambda so the wrapper calls the old check and not
    // itself. Every refusal it returns is tagged with `aba`.
    auto verifica = regra.verifica;
    regra.verifica = [verifica, aba](const NotaEmEdicao& n) -> std::optional<Recusa> {
        auto r = verifica(n);
        if (r)
            r->aba = aba;
        return r;
    };
    return regra;
}

} // namespace regras

namespace regras_linha {

std::optional<Recusa> CaracteresNome(const QString& campo, const QString& nome) {
    // The two forbidden characters are refused before the general check that the name can be
    // carried in the file.
    if (nome.contains(QLatin1Char('|')) || nome.contains(QLatin1Char('\'')))
        return Recusa::Campo(campo, QStringLiteral("O campo Nome não pode conter os caracteres | ou '"),
                             QStringLiteral("Caracteres Inválidos"));
    return RecusaTextoIntransportavel(campo, QStringLiteral("Nome"), nome);
}

std::optional<Recusa> MatriculaInvalida(const QString& campo, const QString& matricula,
                                        const QString& titulo) {
    // The check is run on a copy, so the caller's text stays as it was given.
    QString copia = matricula;
    if (!ValidaMatricula(copia))
        return Recusa::Campo(campo, QStringLiteral("Matrícula inválida."), titulo);
    return std::nullopt;
}

} // namespace regras_linha

ItemNotaGravada ItemDaNota(const TipoNota& tipo, const NotaEmEdicao& nota) {
    ItemNotaGravada i;
    i.categoria = QStringLiteral("AEnviar");
    i.tag = TagNota(nota.lote);
    // The item's columns are the 4-digit year, the 2-digit month and the number padded to the
    // type's width, under the category "AEnviar".
    i.colunas = {Digitos(nota.ano(), 4), Digitos(nota.mes(), 2),
                 Digitos(nota.numeroDigitado(), tipo.digitosNumero)};
    return i;
}

} // namespace zub
