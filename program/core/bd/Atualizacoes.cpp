#include "program/core/bd/Atualizacoes.h"

#include "program/core/bd/Banco.h"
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

QString NoPrestador(Banco& bd, const QString& tabela) {
    return Aspas(bd.esquema()) + QLatin1Char('.') + Aspas(tabela);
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

void AcrescentaCampo(Banco& bd, const QString& tabela, const QString& campo) {
    if (ExisteCampo(bd, campo, tabela))
        return;
    const CampoEsquema& c = CampoDoEsquema(tabela, campo);
    bd.executa(QStringLiteral("ALTER TABLE ") + NoPrestador(bd, tabela) + QStringLiteral(" ADD COLUMN ") +
               Aspas(c.nome) + QLatin1Char(' ') + DeclaracaoTipo(c.tipo, c.tamanho));
}

void CriaTabela(Banco& bd, const QString& tabela) {
    const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), tabela);
    Q_ASSERT(t);
    bd.executa(SqlCriaTabela(*t, bd.esquema(), true));
}

void CriaSeFaltar(Banco& bd, const QString& tabela) {
    if (!ExisteTabela(bd, tabela))
        CriaTabela(bd, tabela);
}

// An index statement as stored, made to create the index in the provider database.
QString IndiceNoPrestador(Banco& bd, const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw Erro(erros::ErroBanco, QStringLiteral("Índice ilegível: ") + sql);
    return sql.left(m.capturedEnd()) + Aspas(bd.esquema()) + QLatin1Char('.') + sql.mid(m.capturedEnd());
}

// Rebuilds a table of the provider database from its columns as the database describes
// them: relations and checks of its old definition are dropped, `campo` (when given) gets
// the declared type `tipo`; its rows and indexes are kept. SQLite has no ALTER COLUMN nor
// DROP CONSTRAINT: this is its documented way to change a table.
void RecriaTabela(Banco& bd, const QString& tabela, const QString& campo, const QString& tipo) {
    const auto info = bd.infoCampos(tabela);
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
    const QStringList indices = bd.definicoesIndices(tabela);
    const QString nova = tabela + QStringLiteral("_zubnova");
    const QString colunas = nomes.join(QStringLiteral(", "));

    Transacao t(bd.espaco());
    bd.executa(QStringLiteral("CREATE TABLE ") + NoPrestador(bd, nova) + QStringLiteral(" (") +
               defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    bd.executa(QStringLiteral("INSERT INTO ") + NoPrestador(bd, nova) + QStringLiteral(" (") + colunas +
               QStringLiteral(") SELECT ") + colunas + QStringLiteral(" FROM ") + NoPrestador(bd, tabela));
    bd.executa(QStringLiteral("DROP TABLE ") + NoPrestador(bd, tabela));
    bd.executa(QStringLiteral("ALTER TABLE ") + NoPrestador(bd, nova) + QStringLiteral(" RENAME TO ") +
               Aspas(tabela));
    for (const QString& i : indices)
        bd.executa(IndiceNoPrestador(bd, i));
    t.confirma();
}

bool TemRelacaoLaboratorio(Banco& bd) {
    static const QRegularExpression re(QStringLiteral("CONSTRAINT\\s+[\"'`\\[]?") + RelacaoLaboratorio +
                                           QStringLiteral("[\"'`\\]]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(bd.definicao(QStringLiteral("TempRelacaoConta"))).hasMatch();
}

// Runs one step under the provider database's write lock. Two programs opening the same
// database at the same moment take turns here: the second reads the tables and columns again
// inside the lock, finds what the first added, and adds nothing twice.
template <class F> void SobTravaDoPrestador(Banco& bd, F&& passo) {
    Transacao t(bd.espaco());
    ReservaEscrita(t, bd, QStringLiteral("Versao"));
    passo();
    t.confirma();
}

// The upgrade steps, in the order of the opening.

void AtualizaCampoCodigoNubrixel(Banco& bd) {
    SobTravaDoPrestador(
        bd, [&] { AcrescentaCampo(bd, QStringLiteral("Prestador"), QStringLiteral("codigoNubrixel")); });
}

void AtualizaCampoSenhaNubrixel(Banco& bd) {
    SobTravaDoPrestador(
        bd, [&] { AcrescentaCampo(bd, QStringLiteral("Prestador"), QStringLiteral("senhaNubrixel")); });
}

void AtualizaCampoFazRecursoEletronico(Banco& bd) {
    SobTravaDoPrestador(bd, [&] {
        AcrescentaCampo(bd, QStringLiteral("Prestador"), QStringLiteral("fazRecursoEletronico"));
    });
}

void AtualizaCampoUnidadeMedida(Banco& bd) {
    SobTravaDoPrestador(bd, [&] {
        AcrescentaCampo(bd, QStringLiteral("DespesasAmbu"), QStringLiteral("unidadeMedida"));
        AcrescentaCampo(bd, QStringLiteral("DespesasHosp"), QStringLiteral("unidadeMedida"));
    });
}

void AlteraCodigoLaboratorio(Banco& bd) {
    // Takes effect once, on a database that still has the old relation; any failure ends
    // the step without a word, leaving the rest undone.
    try {
        SobTravaDoPrestador(bd, [&] {
            if (!TemRelacaoLaboratorio(bd))
                return;
            RecriaTabela(bd, QStringLiteral("TempRelacaoConta"), {}, {});
            RecriaTabela(bd, QStringLiteral("TempRelacaoConta"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
            RecriaTabela(bd, QStringLiteral("AbaPrecSol"), QStringLiteral("CodLabo"),
                         QStringLiteral("TEXT(5)"));
            RecriaTabela(bd, QStringLiteral("DespesasAmbu"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
            RecriaTabela(bd, QStringLiteral("DespesasHosp"), QStringLiteral("BI_Labo"),
                         QStringLiteral("TEXT(5)"));
        });
    } catch (const std::exception&) {
    }
}

void AtualizaCampoArquivoPDF(Banco& bd) {
    SobTravaDoPrestador(
        bd, [&] { AcrescentaCampo(bd, QStringLiteral("NotaLan35"), QStringLiteral("arquivoPDF")); });
}

void AtualizaTabelaReanalise(Banco& bd) {
    SobTravaDoPrestador(bd, [&] {
        if (ExisteTabela(bd, QStringLiteral("Reanalise")))
            AcrescentaCampo(bd, QStringLiteral("Reanalise"), QStringLiteral("importado"));
        else
            CriaTabela(bd, QStringLiteral("Reanalise"));
    });
}

void AtualizaTabelaUnidadeMedida(Banco& bd) {
    // Made and filled in one transaction: a delivery that cannot be read leaves no half-filled
    // table behind, and the next opening makes it and tries again.
    SobTravaDoPrestador(bd, [&] {
        if (!ExisteTabela(bd, QStringLiteral("UnidadeMedida"))) {
            CriaTabela(bd, QStringLiteral("UnidadeMedida"));
            CarregaUnidadesEntrega(bd);
        }
    });
}

void AtualizaTabelaAuditoria(Banco& bd) {
    SobTravaDoPrestador(bd, [&] { CriaSeFaltar(bd, QStringLiteral("Auditoria")); });
}

// The table of the committed archivings: an archiving writes its row in the transaction of its
// deletes, and a later run settles a dead run's archive by it.
void AtualizaTabelaArquivamentos(Banco& bd) {
    SobTravaDoPrestador(bd, [&] { CriaSeFaltar(bd, QStringLiteral("Arquivamentos")); });
}

} // namespace

bool ExisteTabela(Banco& bd, const QString& tabela) {
    return bd.existeTabela(tabela);
}

bool ExisteCampo(Banco& bd, const QString& campo, const QString& tabela) {
    return bd.existeCampo(campo, tabela);
}

bool AtualizaBancoPrestador(Banco& bd, const RoteiroAtualizacoes& roteiro) {
    const auto passo = [&](void (*atualizacao)(Banco&)) {
        if (!roteiro.executa) {
            atualizacao(bd);
            return true;
        }
        return roteiro.executa([&] { atualizacao(bd); });
    };
    const auto entre = [&](EntreAtualizacoes ponto) { return !roteiro.entre || roteiro.entre(ponto); };
    return passo(AtualizaCampoCodigoNubrixel) && passo(AtualizaCampoSenhaNubrixel) &&
           passo(AtualizaCampoFazRecursoEletronico) && passo(AtualizaCampoUnidadeMedida) &&
           passo(AlteraCodigoLaboratorio) && entre(EntreAtualizacoes::LeituraDoPrestador) &&
           passo(AtualizaCampoArquivoPDF) && entre(EntreAtualizacoes::TrocaDeDocumentos) &&
           passo(AtualizaTabelaReanalise) && passo(AtualizaTabelaUnidadeMedida) &&
           entre(EntreAtualizacoes::ListasEntregues) && passo(AtualizaTabelaAuditoria) &&
           passo(AtualizaTabelaArquivamentos);
}

} // namespace zub
