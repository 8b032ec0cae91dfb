/*
 * Turns Mirvale's error numbers into their texts, raises them as zub::Erro and holds the
 * per-process component state. A number outside errosMirvale takes the text of TextoErroPadrao.
 * ErroMirvale appends the detail after a colon and always throws. estadoMirvale returns the same
 * function-local static on every call, created on first use.
 */
#include "Dlls/MDIdll/Mirvale.h"

#include "plataforma/Erro.h"

namespace zub {

QString TextoErroMirvale(int numero) {
    switch (numero) {
    case errosMirvale::ChamadaInvalida:
        return QStringLiteral("Chamada de procedimento ou argumento inválido");
    case errosMirvale::Estouro:
        return QStringLiteral("Estouro");
    case errosMirvale::Subscrito:
        return QStringLiteral("Subscrito fora do intervalo");
    case errosMirvale::TipoIncompativel:
        return QStringLiteral("Tipo incompatível");
    case errosMirvale::ObjetoNaoDefinido:
        return QStringLiteral("Variável de objeto ou variável do bloco With não definida");
    case errosMirvale::SomenteLeitura:
        return QStringLiteral("Não é possível definir a propriedade somente leitura");
    case errosMirvale::ChaveDuplicada:
        return QStringLiteral("Esta chave já está associada a um elemento desta coleção");
    case errosMirvale::ValorInvalido:
        return QStringLiteral("Erro definido pelo aplicativo ou pelo objeto");
    default:
        return TextoErroPadrao(numero);
    }
}

void ErroMirvale(int numero, const QString& detalhe) {
    QString texto = TextoErroMirvale(numero);
    // An empty detail adds nothing; 9 with "ação 4" gives "Subscrito fora do intervalo: ação 4".
    if (!detalhe.isEmpty())
        texto += QStringLiteral(": ") + detalhe;
    throw Erro(numero, texto);
}

EstadoMirvale& estadoMirvale() {
    static EstadoMirvale e;
    return e;
}

} // namespace zub
