/*
 * Looks up medicine and presentation codes in AbaMedi and AbaApre, telling a row entered by hand
 * from an imported one by its " (n)" marker, and writes a Brasíndice triple into AbaPrecSol. The
 * caller sets medicamento and apresentacao, usually from the lookups' estado, before calling
 * inclui. Inclui inserts a Novo row, rewrites a Manual row's description, leaves an Existente row
 * alone, and adds the triple only when it is absent.
 */
#include "program/tables/InclusaoBrasindice.h"

#include "plataforma/Dialogos.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"

namespace zub {

namespace {

// Appended to every description written here; Procura takes its four characters off again.
const QString kMarca = QStringLiteral(" (n)");

InclusaoBrasindice::Consulta Procura(const QString& sql, const QString& codigo) {
    InclusaoBrasindice::Consulta r;
    const QVariant v = bdPrestador.escalar(sql, {codigo});
    // An invalid value is taken as no row: the result keeps estado Novo and an empty description.
    if (!v.isValid())
        return r;
    r.descricao = v.toString();
    r.estado = InclusaoBrasindice::Estado::Existente;
    if (r.descricao.endsWith(QStringLiteral("(n)"))) {
        // Drops the marker's four characters, so "Dipirona (n)" is shown as "Dipirona" and marked
        // Manual.
        r.descricao.chop(4);
        r.estado = InclusaoBrasindice::Estado::Manual;
    }
    return r;
}

} // namespace

InclusaoBrasindice::Consulta InclusaoBrasindice::ConsultaMedicamento(const QString& codigo) {
    bool numerico = false;
    codigo.trimmed().toLongLong(&numerico);
    // The trimmed code must parse as an integer and have exactly 5 characters: "01234" is looked
    // up, while "1234" or "12a45" returns Novo without a query.
    if (!numerico || codigo.trimmed().size() != 5)
        return {};
    return Procura(QStringLiteral("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = ?"), codigo);
}

InclusaoBrasindice::Consulta InclusaoBrasindice::ConsultaApresentacao(QString& codigo) {
    // The caller's own string is upper-cased, because it is taken by reference, so the caller
    // keeps the form that was looked up.
    codigo = codigo.toUpper();
    if (codigo.trimmed().size() != 4)
        return {};
    return Procura(QStringLiteral("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = ?"), codigo);
}

bool InclusaoBrasindice::inclui(const QString& laboratorio, const QString& codMedicamento,
                                const QString& descMedicamento, const QString& codApresentacao,
                                const QString& descApresentacao) {
    const QString lab = laboratorio.trimmed();
    const QString med = codMedicamento.trimmed();
    const QString apr = codApresentacao.trimmed();
    if (!ValidaCodigoBrasindice(lab, med, apr))
        return false;
    const bool existe =
        bdPrestador
            .escalar(
                QStringLiteral("SELECT 1 FROM AbaPrecSol WHERE CodLabo = ? AND CodMedi = ? AND CodApre = ?"),
                {lab, med, apr})
            .isValid();
    if (existe) {
        MsgBox(QStringLiteral("O código de Brasíndice ") + lab + med + apr + QStringLiteral(" já existe."));
        if (medicamento != Estado::Manual && apresentacao != Estado::Manual)
            return false;
    }
    // One transaction, so that a refused statement leaves nothing half written.
    Transacao t(wsPadrao);
    // An Existente medicine or presentation is neither inserted nor updated.
    if (medicamento == Estado::Novo)
        bdPrestador.executa(QStringLiteral("INSERT INTO AbaMedi (Med_Codi, Med_Desc) VALUES (?, ?)"),
                            {med, descMedicamento + kMarca});
    else if (medicamento == Estado::Manual)
        bdPrestador.executa(QStringLiteral("UPDATE AbaMedi SET Med_Desc = ? WHERE Med_Codi = ?"),
                            {descMedicamento + kMarca, med});
    if (apresentacao == Estado::Novo)
        bdPrestador.executa(QStringLiteral("INSERT INTO AbaApre (Apr_Codi, Apr_Desc) VALUES (?, ?)"),
                            {apr, descApresentacao + kMarca});
    else if (apresentacao == Estado::Manual)
        bdPrestador.executa(QStringLiteral("UPDATE AbaApre SET Apr_Desc = ? WHERE Apr_Codi = ?"),
                            {descApresentacao + kMarca, apr});
    if (!existe)
        bdPrestador.executa(
            QStringLiteral("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES (?, ?, ?)"),
            {lab, med, apr});
    t.confirma();
    return true;
}

} // namespace zub
