/*
 * Builds the audit tests' inputs and reads back their results. Texto turns a record into a run of
 * tagged fields. gravaLista writes pages of such text as a list file, and criaPDF writes PDF files
 * of a chosen size. tabela returns a list table's rows as text, and le reads a list the way the
 * screen does. SetUp has to run first, because it sets and creates the PDF folders that criaPDF
 * writes into.
 */
#include "program/audit/tests/ApoioAudit.h"

#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ServicoWeb.h"

#include <QDir>

namespace zub::teste {

namespace {
// The two-argument arg fills %1 and %2 in one pass, so a '%' inside v is not substituted again,
// and v is not escaped.
QString Tag(const char* nome, const QString& v) {
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(nome), v);
}
} // namespace

QString Texto(const RegAuditoria& r) {
    // The count, the value and the transmission date are fixed here; only the other fields come
    // from the record.
    return Tag("tipo_recepcao", r.recepcao) + Tag("qtd_notas_relatorio_auditoria", "00002") +
           Tag("nro_relatorio_auditoria", r.relatorio) + Tag("nro_lote_nota", r.chave) +
           Tag("tipo_nota", r.tipo) + Tag("data_nota", r.data) + Tag("nro_nota", r.nota) +
           Tag("vlr_inf_nota", "00000000000012345") + Tag("data_transmissao", "051126") +
           Tag("nro_ga", r.nroGa) + Tag("matricbenef", r.matricula) + Tag("nomebenef", r.nome);
}

QString Texto(const RegReanalise& r) {
    return Tag("tipo_nota", r.tipo) + Tag("data_nota", r.data) + Tag("nro_nota", r.nota) +
           Tag("ref_nota", r.ref) + Tag("folha_nota", r.folha) + Tag("sub_nota", r.sub) +
           Tag("matricbenef", r.matricula) + Tag("nomebenef", r.nome) + Tag("glosa_nota", r.glosa) +
           Tag("justificativa", r.justificativa) + Tag("cheve_not_refs", r.chave);
}

void AmbienteAudit::SetUp() {
    // The base fixture is set up before caminho builds the PDF folder paths.
    AmbienteTransmissao::SetUp();
    caminhoAuditoria = caminho("pdfauditoria/");
    caminhoRecursoEletronico = caminho("pdfrecurso/");
    QDir().mkpath(caminhoAuditoria);
    QDir().mkpath(caminhoRecursoEletronico);
    iQtdPaginasLista = 0;
}

void AmbienteAudit::gravaLista(TipoLista t, const QStringList& paginas, const QString& cabecalho) {
    QString texto;
    for (int i = 0; i < paginas.size(); ++i) {
        // A null cabecalho (the default {}) selects the built-in header. An empty but non-null one
        // gives pages with no header at all.
        const QString c = cabecalho.isNull()
                              ? QStringLiteral("<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>")
                              : cabecalho;
        texto += c + paginas[i] + QStringLiteral("\r\n");
    }
    QFile f(ArquivoLista(t));
    // On failure ASSERT_TRUE returns from gravaLista, so nothing is written and iQtdPaginasLista
    // keeps its old value.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ParaCp1252(texto));
    iQtdPaginasLista = int(paginas.size());
}

void AmbienteAudit::criaPDF(TipoLista t, const QString& nome, qint64 tamanho) {
    // Auditoria writes to the audit folder; any other list writes to the appeal folder.
    QFile f((t == TipoLista::Auditoria ? caminhoAuditoria : caminhoRecursoEletronico) + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // resize gives the file its length without writing any content.
    ASSERT_TRUE(f.resize(tamanho));
}

QStringList AmbienteAudit::tabela(TipoLista t) {
    QStringList r;
    // Rows are ordered by key so that comparisons do not depend on insertion order. A row with an
    // empty enviado reads, for example, as "K'1|a.pdf|".
    for (const Linha& l : bdPrestador.instantaneo("SELECT " + ChaveLista(t) + ", arquivoPDF, enviado FROM " +
                                                  TabelaLista(t) + " ORDER BY " + ChaveLista(t)))
        r << l.texto(0, QString()) + '|' + l.texto(1, QString()) + '|' + l.texto(2, QString());
    return r;
}

LeituraLista AmbienteAudit::le(TipoLista t, bool completa, const FiltrosLista& f) {
    return LeListaNaTela(t, f, completa);
}

} // namespace zub::teste
