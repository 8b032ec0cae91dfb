#include "program/core/relatorios/FonteBanco.h"

#include "program/core/bd/BancoDados.h"

namespace zub {

const QStringList& FonteBanco::TabelasRelatorio() {
    static const QStringList tabelas{QStringLiteral("Ocorrencia"), QStringLiteral("TempRelacao"),
                                     QStringLiteral("TempRelacaoConta"), QStringLiteral("ContaHospitalar"),
                                     QStringLiteral("ContaAmbulatorial")};
    return tabelas;
}

Tabela FonteBanco::tabela(const QString& nome) const {
    // The statement names a table of the fixed list, never the text it was asked with.
    QString fixa;
    for (const QString& t : TabelasRelatorio()) {
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            fixa = t;
    }
    if (fixa.isEmpty())
        return {};
    // The findings print in the order the critique found them: the order of writing.
    Consulta c =
        m_banco.consulta(QStringLiteral("SELECT * FROM ") + fixa + QStringLiteral(" ORDER BY rowid"));
    QStringList colunas;
    for (int k = 0; k < c.colunas(); ++k)
        colunas.append(c.nomeColuna(k));
    Tabela t(colunas);
    for (; !c.fim(); c.proxima()) {
        QVariantList valores;
        valores.reserve(colunas.size());
        for (int k = 0; k < colunas.size(); ++k)
            valores.append(c.valor(k));
        t.acrescenta(std::move(valores));
    }
    c.fecha();
    return t;
}

} // namespace zub
