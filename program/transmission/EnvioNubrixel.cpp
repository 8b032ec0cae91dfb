#include "program/transmission/EnvioNubrixel.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/transmission/ContadorNubrixel.h"

namespace zub {

namespace {

const QString Gerenciador = QStringLiteral("gerenciador.txt");
const QByteArray ChaveContador = QByteArrayLiteral("contadorNubrixel=");

[[noreturn]] void SemContador(const QString& caminho) {
    throw Erro(erros::ArquivoNaoEncontrado,
               QStringLiteral("Não foi possível ler o contador de transmissões do arquivo ") + caminho +
                   QLatin1Char('.'));
}

} // namespace

QString ContadorGuardado() {
    const QString achado = AchaArquivo(caminhoAplicacao, Gerenciador);
    const QString caminho = achado.isEmpty() ? caminhoAplicacao + Gerenciador : achado;
    const auto lido = LeArquivoGuardado(caminho, 1 << 20);
    if (!lido)
        SemContador(caminho);
    for (QByteArray linha : lido->split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.startsWith(ChaveContador))
            return QString::fromUtf8(linha.mid(ChaveContador.size()));
    }
    // A file of an older program without the key: the value the start-up took stands, and the
    // reservation writes it.
    return contadorNubrixel;
}

NumeroReservado ReservaNumeroEnvio(const QString& origem,
                                   const std::function<EnvioPendente(const QString& contador)>& registro) {
    const QString memoria = contadorNubrixel;
    NumeroReservado n{ContadorGravado(),
                      {},
                      origem.isEmpty() ? RegistroEnvio::Documentacao : RegistroEnvio::Faturamento,
                      {}};
    contadorNubrixel = n.anterior;
    n.contador = AvancaContadorNubrixel();
    // The record first: a record whose number the counter does not hold yet stands for nothing
    // sent, as no file goes before both are on disk.
    try {
        if (!origem.isEmpty()) {
            n.resumo = ResumoArquivo(origem);
            if (n.resumo.isEmpty())
                LancaErro(erros::AcessoNegado, origem);
        }
        GuardaEnvioPendente(origem, registro(n.contador), n.resumo);
    } catch (...) {
        contadorNubrixel = memoria;
        throw;
    }
    try {
        EscreveGerenciador();
    } catch (...) {
        contadorNubrixel = memoria;
        EsqueceEnvioPendente(n.registro);
        throw;
    }
    return n;
}

void DevolveNumeroEnvio(const NumeroReservado& n) {
    EsqueceEnvioPendente(n.registro);
    if (ProximoContadorNubrixel(ContadorGuardado()) != ProximoContadorNubrixel(n.contador))
        return;
    contadorNubrixel = n.anterior;
    EscreveGerenciador();
}

void EncerraEnvio(RegistroEnvio qual) {
    EsqueceEnvioPendente(qual);
}

} // namespace zub
