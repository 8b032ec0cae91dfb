/*
 * Saves the PDF name chosen for a list row, and exports a whole list to a semicolon-delimited text
 * file. GravaAssociacao writes the PDF name and the sent flag in one transaction. It changes the
 * in-memory row only after the commit. ExportaLista writes the column titles, then one line per
 * row, in Cp1252, to a fixed path per list kind.
 */
#include "program/audit/Associacao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"

#include <QFile>

namespace zub {

bool GravaAssociacao(TipoLista t, LinhaLista& linha, const QString& nome) {
    // A name over the limit shows the message and returns false before the database is touched.
    if (nome.size() > TamanhoMaximoNomePDF) {
        MsgBox(QStringLiteral(
                   "O nome do arquivo PDF não pode ter mais do que 50 caracteres. O tamanho do nome deste "
                   "arquivo é ") +
                   NumeroComSinal(nome.size()) + QLatin1Char('.'),
               Botoes::OK, Icone::Exclamacao);
        return false;
    }
    const QString tabela = TabelaLista(t);
    const QString chave = ChaveLista(t);
    Transacao tr(wsPadrao);
    bdPrestador.executa("UPDATE " + tabela + " SET arquivoPDF = ? WHERE " + chave + " = ?",
                        {nome, linha.chave});
    bdPrestador.executa("UPDATE " + tabela + " SET enviado = ? WHERE " + chave + " = ?",
                        {linha.enviado(), linha.chave});
    // Both updates are confirmed together, so arquivoPDF and enviado are committed as one change.
    tr.confirma();
    // Set only after the commit, so a throw above leaves the row as it was.
    linha.colunas[0] = nome;
    return true;
}

QString ArquivoExportacao(TipoLista t) {
    return caminhoAplicacao + (t == TipoLista::Auditoria ? QStringLiteral("auditoria-TXT.txt")
                                                         : QStringLiteral("reanalise-TXT.txt"));
}

void ExportaLista(TipoLista t, const LinhasLista& linhas) {
    if (linhas.isEmpty()) {
        MsgBox(QStringLiteral("Não há registros para exportar."));
        return;
    }
    const QStringList titulos = TitulosColunas(t);
    QString texto = titulos.join(QLatin1Char(';')) + QStringLiteral(";\r\n");
    for (const LinhaLista& l : linhas) {
        for (int i = 0; i < titulos.size(); ++i)
            texto += l.colunas.value(i) + QLatin1Char(';');
        texto += QStringLiteral("\r\n");
    }
    const QString caminho = ArquivoExportacao(t);
    // Each export overwrites the same file for its list kind.
    GravaArquivoAtomico(caminho, ParaCp1252(texto));
    MsgBox(QStringLiteral("Foi gerado o arquivo ") + caminho +
               QStringLiteral(
                   "\r\n\r\nFormato: campos Delimitados por ponto e vírgula ( ; )\r\n\r\nPara uma melhor "
                   "visualização este arquivo pode ser aberto em um editor de planilhas."),
           Botoes::OK, Icone::Informacao);
}

} // namespace zub
