#include "program/core/bd/Atualizacoes.h"

#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ReservaEscrita.h"
#include "program/core/bd/Transacao.h"

#include <QRegularExpression>
#include <algorithm>

namespace zub {
namespace {

QString Aspas(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString NoPrestador(const QString& tabela) {
    return Aspas(bdPrestador.esquema()) + QLatin1Char('.') + Aspas(tabela);
}

// The column as the schema in code declares it.
const CampoEsquema& CampoDoEsquema(const QString& tabela, const QString& campo) {
    const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), tabela);
    Q_ASSERT(t);
    for (const CampoEsquema& c : t->campos) {
        if (c.nome == campo)
            return c;
    }
    Q_UNREACHABLE();
}

void AcrescentaCampo(const QString& tabela, const QString& campo) {
    if (ExisteCampo(bdPrestador, campo, tabela))
        return;
    const CampoEsquema& c = CampoDoEsquema(tabela, campo);
    bdPrestador.executa(QStringLiteral("ALTER TABLE ") + NoPrestador(tabela) +
                        QStringLiteral(" ADD COLUMN ") + Aspas(c.nome) + QLatin1Char(' ') +
                        DeclaracaoTipo(c.tipo, c.tamanho));
}

void CriaTabela(const QString& tabela) {
    const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), tabela);
    Q_ASSERT(t);
    bdPrestador.executa(SqlCriaTabela(*t, bdPrestador.esquema(), true));
}

void CriaSeFaltar(const QString& tabela) {
    if (!ExisteTabela(bdPrestador, tabela))
        CriaTabela(tabela);
}

// An index statement as stored, made to create the index in the provider database.
QString IndiceNoPrestador(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw Erro(erros::ErroBanco, QStringLiteral("Índice ilegível: ") + sql);
    return sql.left(m.capturedEnd()) + Aspas(bdPrestador.esquema()) + QLatin1Char('.') +
           sql.mid(m.capturedEnd());
}

// Rebuilds a table of the provider database from its columns as the database describes
// them: relations and checks of its old definition are dropped, `campo` (when given) gets
// the declared type `tipo`; its rows and indexes are kept. SQLite has no ALTER COLUMN nor
// DROP CONSTRAINT: this is its documented way to change a table.
void RecriaTabela(const QString& tabela, const QString& campo, const QString& tipo) {
    const auto info = bdPrestador.infoCampos(tabela);
    if (info.isEmpty())
        throw Erro(erros::TabelaInexistente,
                   TextoErroPadrao(erros::TabelaInexistente) + QStringLiteral(": ") + tabela);
    if (!campo.isEmpty() && std::none_of(info.begin(), info.end(), [&](const auto& c) {
            return c.nome.compare(campo, Qt::CaseInsensitive) == 0;
        }))
        throw Erro(erros::TabelaInexistente,
                   TextoErroPadrao(erros::TabelaInexistente) + QStringLiteral(": ") + campo);
    QStringList defs, nomes;
    QList<std::pair<int, QString>> chave;
    for (const auto& c : info) {
        const bool alvo = !campo.isEmpty() && c.nome.compare(campo, Qt::CaseInsensitive) == 0;
        QString d = Aspas(c.nome) + QLatin1Char(' ') + (alvo ? tipo : c.tipo);
        if (c.naoNulo)
            d += QStringLiteral(" NOT NULL");
        if (!c.padrao.isEmpty())
            d += QStringLiteral(" DEFAULT ") + c.padrao;
        defs << d;
        nomes << Aspas(c.nome);
        if (c.chave > 0)
            chave.append({c.chave, Aspas(c.nome)});
    }
    if (!chave.isEmpty()) {
        std::sort(chave.begin(), chave.end());
        QStringList k;
        for (const auto& [pos, nome] : chave)
            k << nome;
        defs << QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QStringList indices = bdPrestador.definicoesIndices(tabela);
    const QString nova = tabela + QStringLiteral("_zubnova");
    const QString colunas = nomes.join(QStringLiteral(", "));

    Transacao t(wsPadrao);
    bdPrestador.executa(QStringLiteral("CREATE TABLE ") + NoPrestador(nova) + QStringLiteral(" (") +
                        defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    bdPrestador.executa(QStringLiteral("INSERT INTO ") + NoPrestador(nova) + QStringLiteral(" (") + colunas +
                        QStringLiteral(") SELECT ") + colunas + QStringLiteral(" FROM ") +
                        NoPrestador(tabela));
    bdPrestador.executa(QStringLiteral("DROP TABLE ") + NoPrestador(tabela));
    bdPrestador.executa(QStringLiteral("ALTER TABLE ") + NoPrestador(nova) + QStringLiteral(" RENAME TO ") +
                        Aspas(tabela));
    for (const QString& i : indices)
        bdPrestador.executa(IndiceNoPrestador(i));
    t.confirma();
}

bool TemRelacaoLaboratorio() {
    static const QRegularExpression re(QStringLiteral("CONSTRAINT\\s+[\"'`\\[]?") + RelacaoLaboratorio +
                                           QStringLiteral("[\"'`\\]]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(bdPrestador.definicao(QStringLiteral("TempRelacaoConta"))).hasMatch();
}

// Runs one step under the provider database's write lock. Two programs opening the same
// database at the same moment take turns here: the second reads the tables and columns again
// inside the lock, finds what the first added, and adds nothing twice.
template <class F> void SobTravaDoPrestador(F&& passo) {
    Transacao t(wsPadrao);
    ReservaEscrita(t, bdPrestador, QStringLiteral("Versao"));
    passo();
    t.confirma();
}

} // namespace

bool ExisteTabela(Banco& bd, const QString& tabela) {
    return bd.existeTabela(tabela);
}

bool ExisteCampo(Banco& bd, const QString& campo, const QString& tabela) {
    return bd.existeCampo(campo, tabela);
}

void AtualizaCampoCodigoNubrixel() {
    SobTravaDoPrestador(
        [] { AcrescentaCampo(QStringLiteral("Prestador"), QStringLiteral("codigoNubrixel")); });
}

void AtualizaCampoSenhaNubrixel() {
    SobTravaDoPrestador(
        [] { AcrescentaCampo(QStringLiteral("Prestador"), QStringLiteral("senhaNubrixel")); });
}

void AtualizaCampoFazRecursoEletronico() {
    SobTravaDoPrestador(
        [] { AcrescentaCampo(QStringLiteral("Prestador"), QStringLiteral("fazRecursoEletronico")); });
}

void AtualizaCampoUnidadeMedida() {
    SobTravaDoPrestador([] {
        AcrescentaCampo(QStringLiteral("DespesasAmbu"), QStringLiteral("unidadeMedida"));
        AcrescentaCampo(QStringLiteral("DespesasHosp"), QStringLiteral("unidadeMedida"));
    });
}

void AlteraCodigoLaboratorio() {
    // Takes effect once, on a database that still has the old relation; any failure ends
    // the step without a word, leaving the rest undone.
    try {
        SobTravaDoPrestador([] {
            if (!TemRelacaoLaboratorio())
                return;
            RecriaTabela(QStringLiteral("TempRelacaoConta"), {}, {});
            RecriaTabela(QStringLiteral("TempRelacaoConta"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
            RecriaTabela(QStringLiteral("AbaPrecSol"), QStringLiteral("CodLabo"), QStringLiteral("TEXT(5)"));
            RecriaTabela(QStringLiteral("DespesasAmbu"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
            RecriaTabela(QStringLiteral("DespesasHosp"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
        });
    } catch (const std::exception&) {
    }
}

void AtualizaCampoArquivoPDF() {
    SobTravaDoPrestador([] { AcrescentaCampo(QStringLiteral("NotaLan35"), QStringLiteral("arquivoPDF")); });
}

void AtualizaTabelaReanalise() {
    SobTravaDoPrestador([] {
        if (ExisteTabela(bdPrestador, QStringLiteral("Reanalise")))
            AcrescentaCampo(QStringLiteral("Reanalise"), QStringLiteral("importado"));
        else
            CriaTabela(QStringLiteral("Reanalise"));
    });
}

void AtualizaTabelaUnidadeMedida() {
    // Made and filled in one transaction: a delivery that cannot be read leaves no half-filled
    // table behind, and the next opening makes it and tries again.
    SobTravaDoPrestador([] {
        if (!ExisteTabela(bdPrestador, QStringLiteral("UnidadeMedida"))) {
            CriaTabela(QStringLiteral("UnidadeMedida"));
            CarregaUnidadesEntrega(bdPrestador);
        }
    });
}

void AtualizaTabelaAuditoria() {
    SobTravaDoPrestador([] { CriaSeFaltar(QStringLiteral("Auditoria")); });
}

void AtualizaTabelaArquivamentos() {
    SobTravaDoPrestador([] { CriaSeFaltar(QStringLiteral("Arquivamentos")); });
}

} // namespace zub
