/*
 * Describes the tables of both databases in code and turns them into SQL. Small builders make the
 * column descriptions, EsquemaConfiguracao and EsquemaPrestador hold the tables as static lists,
 * and SqlCriaTabela and SqlCriaIndices write the CREATE statements from them. CriaModelo builds a
 * new file under a ".criando" name in one transaction (tables, indexes, delivered data), syncs it
 * to disk and renames it into place, removing the partial file on any failure. CriaBancosIniciais
 * runs this at start for each of the two databases missing from the data folder.
 */
#include "program/core/bd/Esquema.h"

#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Versao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {
namespace {

using T = TipoCampo;

// The width becomes TEXT(n) in DeclaracaoTipo; no default, and the column is part of the template.
CampoEsquema Txt(const char* n, int tam) {
    return {QString::fromLatin1(n), T::Texto, tam, {}, false};
}
CampoEsquema Int(const char* n) {
    return {QString::fromLatin1(n), T::Inteiro, 0, {}, false};
}
CampoEsquema Real(const char* n) {
    return {QString::fromLatin1(n), T::Real, 0, {}, false};
}
// The default is pasted verbatim after DEFAULT by SqlCriaTabela, so it must be a SQL literal such
// as "0"; empty gives no DEFAULT clause.
CampoEsquema Bool(const char* n, const char* padrao = "") {
    return {QString::fromLatin1(n), T::Booleano, 0, QString::fromLatin1(padrao), false};
}
CampoEsquema Data(const char* n) {
    return {QString::fromLatin1(n), T::DataHora, 0, {}, false};
}
// SqlCriaTabela leaves such a column out unless asked for the upgrades, so the template keeps the
// layout from before the upgrade.
CampoEsquema Novo(CampoEsquema c) {
    c.atualizacao = true;
    return c;
}
QStringList L(std::initializer_list<const char*> nomes) {
    QStringList r;
    for (const char* n : nomes)
        r << QString::fromLatin1(n);
    return r;
}

// Shared by ContaHospitalar and ContaAmbulatorial so both keep identical columns.
QList<CampoEsquema> CamposCabecalhoConta() {
    return {Int("Tmp"),
            Int("Ano"),
            Int("Mes"),
            Int("Numero"),
            Int("Dia"),
            Data("DataFim"),
            Int("Quantidade"),
            Real("Matricula"),
            Txt("Nome", 50),
            Int("TipoEntidade"),
            Int("CrmCro"),
            Txt("MotivoCobranca", 1),
            Int("GuiaAtendimento"),
            Txt("CID", 6),
            Bool("Transmitido", "0"),
            Data("CtrDatAlt")};
}

// Shared by both fee tables; their key adds Sequencia to the bill's key, so one bill holds many
// lines.
QList<CampoEsquema> CamposHonorarios() {
    return {Int("Tmp"),
            Int("Ano"),
            Int("Mes"),
            Int("Numero"),
            Int("Sequencia"),
            Data("DataInicio"),
            Txt("CodigoHonorario", 8),
            Int("Dias"),
            Int("OcorrDia"),
            Real("CGCCPF"),
            Int("Auxiliar"),
            Int("ViasAcesso"),
            Int("Urgencia"),
            Real("Valor")};
}

// Shared by both expense tables; unidadeMedida is an upgrade column, absent from the template.
QList<CampoEsquema> CamposDespesas() {
    return {Int("Tmp"),
            Int("Ano"),
            Int("Mes"),
            Int("Numero"),
            Int("Folha"),
            Int("Sequencia"),
            Data("DataInicio"),
            Txt("CodigoDespesa", 8),
            Int("Dias"),
            Int("OcorrDia"),
            Real("Valor"),
            Int("Urgencia"),
            Txt("BI_Labo", 5),
            Txt("BI_Medi", 5),
            Txt("BI_Apre", 5),
            Txt("CGCCPF", 14),
            Novo(Txt("unidadeMedida", 10))};
}

QList<CampoEsquema> CamposServicos() {
    return {Int("Tmp"),    Int("Ano"),       Int("Mes"),         Int("Numero"),
            Int("Folha"),  Int("Sequencia"), Data("DataInicio"), Txt("CodigoServico", 8),
            Int("Dias"),   Int("OcorrDia"),  Real("Valor"),      Int("Urgencia"),
            Real("CGCCPF")};
}

// Each line table's key begins with its bill's key: kChaveLinhaConta adds Sequencia, kChaveFolha
// adds Folha and Sequencia.
const QStringList kChaveConta = L({"Tmp", "Ano", "Mes", "Numero"});
const QStringList kChaveLinhaConta = L({"Tmp", "Ano", "Mes", "Numero", "Sequencia"});
const QStringList kChaveFolha = L({"Tmp", "Ano", "Mes", "Numero", "Folha", "Sequencia"});

// Double quotes make the name an SQL identifier, used as written and never read as a keyword.
QString Aspas(const QString& nome) {
    return QLatin1Char('"') + nome + QLatin1Char('"');
}

// ("aux", "Geral") gives "aux"."Geral"; an empty schema gives "Geral".
QString Qualifica(const QString& esquema, const QString& nome) {
    return esquema.isEmpty() ? Aspas(nome) : Aspas(esquema) + QLatin1Char('.') + Aspas(nome);
}

// An empty file of our own, with the data folder's permissions, for SQLite to build in.
void CriaArquivoVazio(const QString& caminho) {
    const int fd = CriaArquivoDaPasta(caminho, O_WRONLY);
    if (fd < 0)
        LancaErro(errno == ENOSPC ? erros::DiscoCheio : erros::AcessoNegado, caminho);
    ::close(fd);
}

// The open is best effort: a file that cannot be opened is simply not synced.
void SincronizaArquivo(const QString& caminho) {
    const QByteArray n = QFile::encodeName(caminho);
    const int fd = ::open(n.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void CriaModelo(const QString& caminho, const QList<TabelaEsquema>& esquema,
                const std::function<void(ConexaoAvulsa&)>& preenche) {
    // An existing target is refused before anything is touched, so a database is never overwritten
    // here.
    if (QFileInfo::exists(caminho))
        throw Erro(erros::ArquivoJaExiste, QStringLiteral("O arquivo já existe: ") + caminho);
    // The real name only appears once the file is complete; leftovers of an earlier failed attempt
    // and their journal are removed first.
    const QString obra = caminho + QStringLiteral(".criando");
    QFile::remove(obra);
    QFile::remove(obra + QStringLiteral("-journal"));
    CriaArquivoVazio(obra);
    try {
        ConexaoAvulsa c(obra, true);
        // DELETE mode keeps the rollback journal as the "-journal" file beside it, the one the
        // cleanup below removes.
        c.executa(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // Tables, indexes and delivered data share one transaction: if `preenche` throws (a bad
        // delivered file, for instance), nothing is committed.
        c.executa(QStringLiteral("BEGIN"));
        for (const TabelaEsquema& t : esquema) {
            // Tables the opening creates are skipped, and upgrade columns are left out (false), so
            // the template carries the older layout.
            if (t.atualizacao)
                continue;
            c.executa(SqlCriaTabela(t, {}, false));
            for (const QString& i : SqlCriaIndices(t, {}))
                c.executa(i);
        }
        preenche(c);
        c.executa(QStringLiteral("COMMIT"));
        // Closed before the sync and the rename, so that no connection still holds the file under
        // its building name.
        c.fecha();
        // Synced before the rename so that the committed content is on disk before the file
        // appears under its real name.
        SincronizaArquivo(obra);
        if (std::rename(QFile::encodeName(obra).constData(), QFile::encodeName(caminho).constData()) != 0)
            LancaErro(erros::AcessoNegado, caminho);
    } catch (...) {
        QFile::remove(obra);
        QFile::remove(obra + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace

// Texto with width 45 gives "TEXT(45)"; width 0 gives "TEXT". The return after the switch covers a
// value outside the enum.
QString DeclaracaoTipo(TipoCampo tipo, int tamanho) {
    switch (tipo) {
    case T::Texto:
        return tamanho > 0 ? QStringLiteral("TEXT(%1)").arg(tamanho) : QStringLiteral("TEXT");
    case T::Inteiro:
    case T::Booleano:
        return QStringLiteral("INTEGER");
    case T::Real:
        return QStringLiteral("REAL");
    case T::DataHora:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

const QList<TabelaEsquema>& EsquemaConfiguracao() {
    // A function-local static, built on the first call, whose reference stays valid for the rest
    // of the program; none of these tables has a key or a unique index.
    static const QList<TabelaEsquema> e = {
        {QStringLiteral("Prestadores"), {Txt("Numero", 6), Txt("Nome", 45), Bool("Atual")}, {}, {}, false},
        {QStringLiteral("ZUBPrestadores"),
         {Txt("Nome", 45), Real("CGC"), Int("Numero"), Int("Tipo"), Int("TipoRelat"), Txt("RespInfo", 45),
          Txt("Endereco", 45), Txt("Telefone", 45), Txt("Cidade", 40), Txt("codigoNubrixel", 255)},
         {},
         {},
         false},
        {QStringLiteral("Geral"), {Int("TR"), Txt("Campo", 20), Int("Valor")}, {}, {}, false},
        {QStringLiteral("ConfigDados"),
         {Int("TR"), Txt("DescrDado", 20), Txt("Valor", 10), Txt("Descricao", 20), Bool("Flag")},
         {},
         {},
         false},
        {QStringLiteral("TipoPrestador"),
         {Txt("Codigo", 2), Txt("Descricao", 30), Bool("CGC"), Bool("CPF"), Bool("TR25"), Bool("TR35"),
          Bool("TR55"), Bool("TR75"), Bool("TR85")},
         {},
         {},
         false},
    };
    return e;
}

const QList<TabelaEsquema>& EsquemaPrestador() {
    // Tables whose last flag is true, and columns wrapped in Novo, are left out of the template:
    // only the opening of a provider's copy adds them.
    static const QList<TabelaEsquema> e = {
        {QStringLiteral("Prestador"),
         {Int("Numero"), Txt("Nome", 45), Int("Tipo"), Real("CGC"), Int("TipoRelat"), Txt("RespInfo", 45),
          Txt("Endereco", 45), Txt("Telefone", 45), Txt("Cidade", 40), Novo(Txt("codigoNubrixel", 255)),
          Novo(Txt("senhaNubrixel", 255)), Novo(Txt("fazRecursoEletronico", 1))},
         {},
         {},
         false},
        {QStringLiteral("Versao"), {Int("Numero")}, {}, {}, false},
        {QStringLiteral("NotaDes"),
         {Int("Tmp"), Int("TR"), Int("Ano"), Int("Mes"), Int("Numero"), Int("Lote"), Real("ValorMatMed"),
          Real("ValorTotal"), Bool("Transmitido", "0"), Data("CtrDatAlt"), Data("DataTeste")},
         L({"Tmp", "TR", "Lote"}),
         {},
         false},
        {QStringLiteral("NotaLan25"),
         {Int("Tmp"), Int("Lote"), Int("Sequencia"), Txt("Nome", 45), Real("Matricula"), Int("Dia"),
          Bool("Transmitido", "0")},
         L({"Tmp", "Lote", "Sequencia"}),
         {},
         false},
        {QStringLiteral("NotaLan35"),
         {Int("Tmp"), Int("Lote"), Int("Sequencia"), Txt("Nome", 43), Real("Matricula"), Int("Dia"),
          Int("TipoSolic"), Int("CodigoSolic"), Int("CodigoAtend"), Int("Quantidade"),
          Novo(Txt("arquivoPDF", 255)), Bool("Transmitido", "0")},
         L({"Tmp", "Lote", "Sequencia"}),
         {},
         false},
        {QStringLiteral("NotaLan55"),
         {Int("Tmp"), Int("Lote"), Int("Sequencia"), Txt("Nome", 45), Real("Matricula"), Int("Dia"),
          Int("CodigoAtend"), Int("Quantidade"), Real("ValorMatMed"), Real("CGC"), Bool("Transmitido", "0")},
         L({"Tmp", "Lote", "Sequencia"}),
         {},
         false},
        {QStringLiteral("ContaHospitalar"), CamposCabecalhoConta(), kChaveConta, {}, false},
        {QStringLiteral("ContaAmbulatorial"), CamposCabecalhoConta(), kChaveConta, {}, false},
        {QStringLiteral("HonorariosHosp"), CamposHonorarios(), kChaveLinhaConta, {}, false},
        {QStringLiteral("HonorariosAmbu"), CamposHonorarios(), kChaveLinhaConta, {}, false},
        {QStringLiteral("DespesasHosp"), CamposDespesas(), kChaveFolha, {}, false},
        {QStringLiteral("DespesasAmbu"), CamposDespesas(), kChaveFolha, {}, false},
        {QStringLiteral("ServicosHosp"), CamposServicos(), kChaveFolha, {}, false},
        {QStringLiteral("ServicosAmbu"), CamposServicos(), kChaveFolha, {}, false},
        {QStringLiteral("TabHonorario"),
         {Txt("CdHonorario", 8), Txt("DsHonorario", 100)},
         {},
         {L({"CdHonorario"})},
         false},
        {QStringLiteral("TabDespesa"),
         {Txt("CdDespesa", 8), Txt("DsDespesa", 100)},
         {},
         {L({"CdDespesa"})},
         false},
        {QStringLiteral("AbaMedi"), {Txt("Med_Codi", 5), Txt("Med_Desc", 40)}, {}, {L({"Med_Codi"})}, false},
        {QStringLiteral("AbaApre"), {Txt("Apr_Codi", 5), Txt("Apr_Desc", 60)}, {}, {L({"Apr_Codi"})}, false},
        {QStringLiteral("AbaPrecSol"),
         {Txt("CodLabo", 5), Txt("CodMedi", 5), Txt("CodApre", 5)},
         {},
         {L({"CodLabo", "CodMedi", "CodApre"})},
         false},
        {QStringLiteral("CodCID"), {Txt("CodCID", 6)}, {}, {}, false},
        {QStringLiteral("Preposicoes"), {Txt("NmOriginal", 50), Txt("NmCorreto", 50)}, {}, {}, false},
        {QStringLiteral("LocalPastas"), {Txt("Descricao", 20), Txt("Caminho", 255)}, {}, {}, false},
        {QStringLiteral("Ocorrencia"),
         {Txt("Arquivo", 255), Int("TR"), Int("Folha"), Data("Data"), Txt("Prestador", 255),
          Int("NotaInicial"), Int("NotaFinal"), Int("Referencia"), Txt("Ocorrencia", 255)},
         {},
         {},
         false},
        {QStringLiteral("TempRelacao"),
         {Int("TR"),
          Int("Ano"),
          Int("Mes"),
          Int("Numero"),
          Int("Lote"),
          Int("Quantidade"),
          Real("ValorTotal"),
          Real("TotalMatMed"),
          Int("QuantLanc"),
          Int("QuantMatr"),
          Int("Sequencia"),
          Int("Dia"),
          Txt("Nome", 45),
          Real("Matricula"),
          Int("CodigoAtend"),
          Real("ValorMatMed"),
          Real("CGCLancamento"),
          Txt("CGC", 14),
          Int("TipoSolicitante"),
          Int("CodigoSolicitante"),
          Bool("Transmitido")},
         {},
         {},
         false},
        {QStringLiteral("TempRelacaoConta"),
         {Int("Ano"),          Txt("Mes", 2),          Int("NroNota"),
          Txt("TR", 2),        Txt("Folha", 2),        Int("Sequencia"),
          Int("MesInicio"),    Int("DiaInicio"),       Txt("CodigoAtividade", 8),
          Int("NumDias"),      Int("OcorrDia"),        Txt("CgcCpf", 14),
          Int("Auxiliares"),   Int("ViasAcesso"),      Int("Urgencia"),
          Real("Valor"),       Txt("BI_Labo", 5),      Txt("BI_Medi", 5),
          Txt("BI_Apre", 5),   Txt("DsDespesa", 100),  Txt("Apr_Desc", 60),
          Txt("Med_Desc", 60), Txt("DsHonorario", 100)},
         {},
         {},
         false},
        // Made by the opening when missing, with exactly these columns.
        {QStringLiteral("Reanalise"),
         {Txt("cheve_not_refs", 50), Txt("tipo_nota", 50), Txt("data_nota", 6), Txt("nro_nota", 10),
          Txt("ref_nota", 3), Txt("folha_nota", 4), Txt("sub_nota", 2), Txt("matricbenef", 20),
          Txt("nomebenef", 100), Txt("glosa_nota", 10), Txt("justificativa", 255), Txt("arquivoPDF", 255),
          Txt("enviado", 1), Txt("importado", 1)},
         {},
         {},
         true},
        {QStringLiteral("UnidadeMedida"),
         {Txt("codigoUnidade", 10), Txt("descricaoUnidade", 50), Txt("abreviacaoUnidade", 20)},
         {},
         {},
         true},
        {QStringLiteral("Auditoria"),
         {Txt("tipo_recepcao", 1), Txt("qtd_notas_relatorio_auditoria", 5),
          Txt("nro_relatorio_auditoria", 11), Txt("chave_nota", 50), Txt("tipo_nota", 50),
          Txt("data_nota", 6), Txt("nro_nota", 10), Txt("vlr_inf_nota", 17), Txt("data_transmissao", 6),
          Txt("nro_ga", 8), Txt("matricbenef", 20), Txt("nomebenef", 100), Txt("arquivoPDF", 255),
          Txt("enviado", 1), Txt("importado", 1)},
         {},
         {},
         true},
        // Made by the opening when missing: one row per archiving whose deletes were committed,
        // written in the transaction of those deletes, naming the run, its archive file and the
        // file's size and SHA-256. The next archiving tells by it what a run that died left.
        {QStringLiteral("Arquivamentos"),
         {Txt("Execucao", 32), Txt("Arquivo", 0), Int("Tamanho"), Txt("Resumo", 64), Data("Data")},
         {},
         {},
         true},
    };
    return e;
}

// Matches without regard to case and returns the first match, so "geral" finds Geral; null when no
// table has the name.
const TabelaEsquema* AchaTabela(const QList<TabelaEsquema>& esquema, const QString& nome) {
    for (const TabelaEsquema& t : esquema) {
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Geral gives CREATE TABLE "Geral" ("TR" INTEGER, "Campo" TEXT(20), "Valor" INTEGER).
QString SqlCriaTabela(const TabelaEsquema& t, const QString& esquema, bool comAtualizacoes) {
    QStringList partes;
    for (const CampoEsquema& c : t.campos) {
        if (c.atualizacao && !comAtualizacoes)
            continue;
        QString d = Aspas(c.nome) + QLatin1Char(' ') + DeclaracaoTipo(c.tipo, c.tamanho);
        // SQLite lets a non-INTEGER primary key column hold NULL unless it is declared NOT NULL;
        // the match is case-sensitive, so key names must be written exactly like their columns.
        if (t.chave.contains(c.nome))
            d += QStringLiteral(" NOT NULL");
        if (!c.padrao.isEmpty())
            d += QStringLiteral(" DEFAULT ") + c.padrao;
        partes << d;
    }
    // The key is written as a table constraint, which allows several columns, e.g. PRIMARY KEY
    // ("Tmp", "Lote", "Sequencia").
    if (!t.chave.isEmpty()) {
        QStringList k;
        for (const QString& c : t.chave)
            k << Aspas(c);
        partes << QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE ") + Qualifica(esquema, t.nome) + QStringLiteral(" (") +
           partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList SqlCriaIndices(const TabelaEsquema& t, const QString& esquema) {
    QStringList r;
    for (const QStringList& u : t.unicos) {
        QStringList k;
        for (const QString& c : u)
            k << Aspas(c);
        // The name joins the table and its columns with "_", e.g.
        // AbaPrecSol_CodLabo_CodMedi_CodApre; only the index name is qualified, because SQLite
        // takes the table of CREATE INDEX from the index's schema.
        const QString nome = t.nome + QLatin1Char('_') + u.join(QLatin1Char('_'));
        r << QStringLiteral("CREATE UNIQUE INDEX ") + Qualifica(esquema, nome) + QStringLiteral(" ON ") +
                 Aspas(t.nome) + QStringLiteral(" (") + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return r;
}

void CriaModeloConfiguracao(const QString& caminho) {
    CriaModelo(caminho, EsquemaConfiguracao(), [](ConexaoAvulsa& c) { CarregaEntregaConfiguracao(c); });
}

void CriaModeloPrestador(const QString& caminho) {
    CriaModelo(caminho, EsquemaPrestador(), [](ConexaoAvulsa& c) {
        // The template's single Versao row holds the number NumeroVersao gives for the running
        // program's version.
        c.executa(QStringLiteral("INSERT INTO Versao (Numero) VALUES (?)"), {NumeroVersao(versaoPrograma())});
        CarregaEntregaPrestador(c);
    });
}

QString PastaDados() {
    // When caminhoAplicacao is set it replaces the program folder as the base of "Dados/".
    return ComBarra(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao) +
           QStringLiteral("Dados/");
}

QString ModeloConfiguracao() {
    return PastaDados() + QStringLiteral("ZubCustomiza.mdb");
}

QString ModeloPrestador() {
    return PastaDados() + ArquivoBancoPrestador;
}

bool CriaBancosIniciais() {
    const QString pasta = PastaDados();
    // When the data folder is missing, its parent is made first (mkpath), then the folder itself
    // by CriaPasta.
    if (!ExistePasta(pasta)) {
        QDir().mkpath(ComBarra(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao));
        CriaPasta(pasta);
    }
    bool fez = false;
    // Only a missing database is built; an existing one is left untouched. The warning about
    // missing delivered files follows only a new configuration database.
    if (AchaArquivo(pasta, QStringLiteral("ZubCustomiza.mdb")).isEmpty()) {
        CriaModeloConfiguracao(ModeloConfiguracao());
        fez = true;
        AvisaEntregaAusente();
    }
    if (AchaArquivo(pasta, ArquivoBancoPrestador).isEmpty()) {
        CriaModeloPrestador(ModeloPrestador());
        fez = true;
    }
    // True when either database was made.
    return fez;
}

} // namespace zub
