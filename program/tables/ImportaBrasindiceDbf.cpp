/*
 * Imports the Brasíndice tables from a folder of DBF files into the provider database within one
 * transaction. Presentations, medicines and code triples are written with INSERT OR IGNORE, so
 * rows already there are kept. Every step runs through one wrapper that records a missing table or
 * a cancelled encoding question, and each failure sets the Resultado and the text in m_texto.
 * Leaving early skips the confirmation; only a full pass confirms and remembers the folder. The
 * folder helpers read and store paths in LocalPastas by description and check a typed folder
 * before importing.
 */
#include "program/tables/ImportaBrasindiceDbf.h"

#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/TabelaDbf.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace zub {

namespace {

// This is the routine name given to Tenta for every step's error report.
const QString kRotina = QStringLiteral("cmdIniciar_Click");
const QString kTitulo = QStringLiteral("Atualização do BrasIndice");

enum class Destino { Apresentacao, Medicamento, Codigo };

// Two-column tables end their column list with nullptr, and the loop that finds the columns stops
// there.
struct TabelaOrigem {
    const char* nome;
    Destino destino;
    const char* colunas[3];
    double progressoFinal; // < 0: the bar is not moved
};

// Tables are read in this order, and the list index matches the index into the opened tables.
// ABAANUN feeds the medicines; ABAPREC, ABASOLU and ABAPREM feed the code triples.
const TabelaOrigem kTabelas[] = {
    {"ABAAPRE", Destino::Apresentacao, {"Apr_Codi", "Apr_Desc", nullptr}, 20},
    {"ABAMEDI", Destino::Medicamento, {"Med_Codi", "Med_Desc", nullptr}, 40},
    {"ABAPREC", Destino::Codigo, {"PRE_LABO", "PRE_MEDI", "PRE_APRE"}, 60},
    {"ABASOLU", Destino::Codigo, {"SOL_LABO", "SOL_MEDI", "SOL_APRE"}, 80},
    {"ABAANUN", Destino::Medicamento, {"Med_Codi", "Med_Desc", nullptr}, 100},
    {"ABAPREM", Destino::Codigo, {"PRE_LABO", "PRE_MEDI", "PRE_APRE"}, -1},
};

// Turns double quotes in descriptions into single quotes before they are stored.
QString Aspas(QString s) {
    return s.replace(QLatin1Char('"'), QLatin1Char('\''));
}

} // namespace

// When no row matches the description, the value is invalid and the default is returned.
QString PastaLembrada(const QString& descricao, const QString& padrao) {
    const QVariant v = bdPrestador.escalar(
        QStringLiteral("SELECT Caminho FROM LocalPastas WHERE Descricao = ?"), {descricao});
    return v.isValid() ? v.toString() : padrao;
}

// Updates first and inserts only when no row changed, so each description keeps one row.
void LembraPasta(const QString& descricao, const QString& pasta) {
    if (bdPrestador.executa(QStringLiteral("UPDATE LocalPastas SET Caminho = ? WHERE Descricao = ?"),
                            {pasta, descricao}) == 0)
        bdPrestador.executa(QStringLiteral("INSERT INTO LocalPastas VALUES (?, ?)"), {descricao, pasta});
}

QString PastaRevistaPadrao() {
    return QDir::homePath() + QStringLiteral("/Revista/");
}

// The folder is changed in place, so on success the caller has the path ending in a slash.
bool ValidaPastaImportacao(QString& pasta, const QString& mensagemVazia, const QString& titulo) {
    if (pasta.trimmed().isEmpty()) {
        MsgBox(mensagemVazia, Botoes::OK, Icone::Exclamacao, titulo);
        return false;
    }
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    pasta = pasta.trimmed();
    if (!QFileInfo(pasta).isDir()) {
        MsgBox(QStringLiteral("Pasta informada não existe."), Botoes::OK, Icone::Exclamacao);
        return false;
    }
    return true;
}

ImportacaoBrasindiceDbf::Resultado ImportacaoBrasindiceDbf::executa(const QString& pasta,
                                                                    const Progresso& progresso) {
    const QString naoImportou =
        QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
    const QString semArquivos = QStringLiteral("Não foram encontrados os arquivos do Sistema BrasIndice na "
                                               "pasta informada.\rProcesso foi cancelado.");
    // The transaction is held in an optional so that it can be opened inside passo, where a
    // failure is caught.
    std::optional<Transacao> t;
    bool faltaTabela = false, codificacaoCancelada = false;
    // faltaTabela is overwritten on every error, so it describes the last error that was caught.
    const auto passo = [&](auto&& f) {
        return Tenta(kRotina, f, [&](const Erro& e) {
            faltaTabela = e.numero() == erros::ObjetoNaoEncontrado;
            // The user chose not to import the tables: nothing is wrong with them.
            if (e.numero() == LeitorLinhas::Cancelado) {
                codificacaoCancelada = true;
                MsgBox(TextoImportacaoDbfCancelada(pasta), Botoes::OK, Icone::Informacao, kTitulo);
                return true;
            }
            // Text in two encodings, or asked about where nobody can answer: told as it is.
            if (e.numero() == LeitorLinhas::Recusado) {
                MsgBox(e.descricao(), Botoes::OK, Icone::Exclamacao, kTitulo);
                return true;
            }
            return faltaTabela;
        });
    };
    const auto falha = [&] {
        if (codificacaoCancelada) {
            m_texto = QStringLiteral("Processo de importação foi cancelado.");
            return Resultado::Cancelado;
        }
        m_texto = faltaTabela ? semArquivos : naoImportou;
        return Resultado::Falha; // the transaction rolls back as it goes out of scope
    };
    if (!passo([&] { t.emplace(wsPadrao); }))
        return falha();
    double valor = 0;
    // The progress callback reports a cancel by returning true; this first answer is kept and
    // checked before the second table.
    bool cancelado = progresso(valor, QStringLiteral("Abrindo banco de dados"));
    std::optional<Instrucao> apre, medi, prec;
    if (!passo([&] {
            apre.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaApre VALUES (?, ?)"));
            medi.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaMedi VALUES (?, ?)"));
            prec.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaPrecSol VALUES (?, ?, ?)"));
        }))
        return falha();
    // The six tables are one source: their text is weighed together before any row is stored.
    std::optional<TabelasDbf> tabelas;
    // The names are listed in kTabelas order, so the indice++ below finds each table in its place.
    if (!passo([&] {
            QStringList nomes;
            for (const TabelaOrigem& origem : kTabelas)
                nomes << QString::fromLatin1(origem.nome);
            tabelas.emplace(pasta, nomes, PerguntaCodificacaoDbf(kTitulo));
        }))
        return falha();
    bool primeira = true;
    qsizetype indice = 0;
    for (const TabelaOrigem& origem : kTabelas) {
        // The first table is always started, even if the opening call asked to cancel; its rows
        // stop at the first per-row progress call.
        if (!primeira && cancelado)
            break;
        primeira = false;
        const QString nome = QString::fromLatin1(origem.nome);
        cancelado = progresso(valor, QStringLiteral("Importando arquivo %1.").arg(nome)) || cancelado;
        TabelaDbf* tabela = &(*tabelas)[indice++];
        int colunas[3] = {-1, -1, -1};
        // A missing column fails through passo like any other error, and the import stops.
        if (!passo([&] {
                for (int i = 0; i < 3 && origem.colunas[i]; ++i)
                    colunas[i] = tabela->coluna(QString::fromLatin1(origem.colunas[i]));
            }))
            return falha();
        const int n = tabela->linhas();
        // An empty table still moves the bar straight to its final value, except ABAPREM, whose
        // value is -1.
        if (n == 0) {
            if (origem.progressoFinal >= 0)
                valor = origem.progressoFinal;
            continue;
        }
        // Each table whose final value is 0 or more adds 20 points across its rows. For example,
        // 4000 rows add 0.005 each, and the total is capped at 100.
        const float incremento = 20.0f / static_cast<float>(n);
        for (int linha = 0; linha < n; ++linha) {
            if (!passo([&] {
                    const QString a = tabela->texto(linha, colunas[0]);
                    const QString b = tabela->texto(linha, colunas[1]);
                    switch (origem.destino) {
                    case Destino::Apresentacao:
                        // Pipe characters are removed from presentation descriptions, on top of
                        // the quote change.
                        apre->executa({a, RemoveCaracteres(Aspas(b), QStringLiteral("|"))});
                        break;
                    case Destino::Medicamento:
                        medi->executa({a, Aspas(b)});
                        break;
                    case Destino::Codigo:
                        prec->executa({a, b, tabela->texto(linha, colunas[2])});
                        break;
                    }
                }))
                return falha();
            if (origem.progressoFinal >= 0) {
                valor = static_cast<float>(valor) + incremento;
                if (valor > 100)
                    valor = 100;
            }
            // A cancel during the rows ends this table, and the check at the top of the loop then
            // skips the remaining tables.
            if (progresso(valor, {})) {
                cancelado = true;
                break;
            }
        }
    }
    // A cancelled import returns here without confirming, so nothing is kept and the folder is not
    // remembered.
    if (cancelado) {
        m_texto = QStringLiteral("Processo de importação foi cancelado.");
        return Resultado::Cancelado;
    }
    // The folder is remembered and the transaction confirmed only after every table has gone
    // through.
    if (!passo([&] {
            LembraPasta(QStringLiteral("BrasIndice"), pasta);
            t->confirma();
        }))
        return falha();
    m_texto = QStringLiteral("Processo finalizado com sucesso.");
    return Resultado::Sucesso;
}

} // namespace zub
