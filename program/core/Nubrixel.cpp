/*
 * Holds the document-exchange client's shared state: the user code, the request ticket, three file
 * paths and a validity flag. IniciaCaminhosNubrixel fills them from the program folder, and
 * ReiniciaNubrixel empties them.
 */
#include "program/core/Nubrixel.h"

#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"

namespace zub {

QString sCodigoUsuarioPadrao;
QString sTicketRequisicao;
QString arquivoParametrosNubrixel;
QString arquivoRetornoNubrixel;
QString arquivoContadorNubrixel;
bool bUsuarioNubrixelValido = false;

void IniciaCaminhosNubrixel() {
    sCodigoUsuarioPadrao = QString::fromLatin1(CodigoUsuarioServico);
    sTicketRequisicao.clear();
    caminhoAplicacao = ComBarra(PastaPrograma());
    caminhoNubrixel = caminhoAplicacao + QStringLiteral("nubrixel/");
    nomeArquivoParametros = QStringLiteral("NubrixelAutoParms.xml");
    // The parameter and return files sit under the nubrixel/ subfolder, but the counter file sits
    // in the program folder itself.
    arquivoParametrosNubrixel = caminhoNubrixel + nomeArquivoParametros;
    arquivoRetornoNubrixel = caminhoNubrixel + QStringLiteral("qntretorno.xml");
    arquivoContadorNubrixel = caminhoAplicacao + QStringLiteral("contadorNubrixel.txt");
}

// Only this file's strings and flag are reset; caminhoAplicacao and caminhoNubrixel keep their
// values.
void ReiniciaNubrixel() {
    for (QString* s : {&sCodigoUsuarioPadrao, &sTicketRequisicao, &arquivoParametrosNubrixel,
                       &arquivoRetornoNubrixel, &arquivoContadorNubrixel})
        s->clear();
    bUsuarioNubrixelValido = false;
}

} // namespace zub
