// The audit tests' fixture: a registered provider with its databases open, the document-exchange
// client against the fake server (AmbienteTransmissao), the PDF folders, and list files built
// from records.
#pragma once

#include "program/audit/ListaDocumentacao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <string>

namespace zub::teste {

struct RegAuditoria {
    QString chave, relatorio = "00000000012", nota = "0000000101", tipo = "35", matricula = "0012345678901";
    QString recepcao = "R", data = "122026", nroGa = "00001234", nome = "Maria José";
};
struct RegReanalise {
    QString chave, tipo = "35", data = "112026", nota = "0000000201", ref = "001", folha = "0001", sub = "01";
    QString matricula = "0098765432109", nome = "João Araújo", glosa = "150,00",
            justificativa = "Falta laudo";
};

QString Texto(const RegAuditoria& r);
QString Texto(const RegReanalise& r);

class AmbienteAudit : public AmbienteTransmissao {
protected:
    void SetUp() override;
    // The list file of `t`: a header with the list's date and time, then `paginas` (one line
    // each), and the page count the query left.
    void gravaLista(TipoLista t, const QStringList& paginas, const QString& cabecalho = {});
    // A PDF of `tamanho` bytes in the twin's PDF folder.
    void criaPDF(TipoLista t, const QString& nome, qint64 tamanho = 2000);
    // The rows of a table as "key|arquivoPDF|enviado".
    QStringList tabela(TipoLista t);
    LeituraLista le(TipoLista t, bool completa = true, const FiltrosLista& f = {});
};

} // namespace zub::teste
