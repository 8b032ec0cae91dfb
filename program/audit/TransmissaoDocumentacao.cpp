#include "program/audit/TransmissaoDocumentacao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/VerificacoesPDF.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zub {

namespace {

void Erro_(const QString& texto) {
    MsgBox(texto, Botoes::OK, Icone::Critico);
}

int ColunaMatricula(TipoLista t) {
    return t == TipoLista::Auditoria ? 9 : 8;
}

} // namespace

QString PrefixoDados(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("SMHT") : QStringLiteral("SMHR");
}
QString ExtensaoDados(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral(".091") : QStringLiteral(".090");
}

FimTransmissao TransmiteDocumentacao(TipoLista t, LinhasLista& linhas,
                                     const std::function<void(bool)>& ocupado) {
    const bool auditoria = t == TipoLista::Auditoria;
    // 1. Each file, every one even after a failure.
    bool ok = true;
    int conta = 0;
    for (const LinhaLista& l : linhas) {
        if (!l.aEnviar())
            continue;
        ++conta;
        for (const QString& nome : {l.pdf(), l.colunas.at(ColunaMatricula(t))}) {
            if (NomeInseguro(nome)) {
                Erro_(QStringLiteral("A transmissão não foi efetuada: o nome '") + nome +
                      QStringLiteral("' contém barras, '..' ou caracteres nulos."));
                return FimTransmissao::Recusada;
            }
        }
        if (!(auditoria ? verificaPDFAuditoria(l.pdf(), l.colunas.at(5)) : verificaPDF(l.pdf())))
            ok = false;
    }
    if (!ok) {
        Erro_(QStringLiteral("A transmissão não foi efetuada por problema nos arquivos."));
        return FimTransmissao::Recusada;
    }
    // 2. The list as a whole.
    if (auditoria) {
        const QString d = verificaPDFDuplicado(linhas);
        if (!d.isEmpty()) {
            Erro_(QStringLiteral("A transmissão não foi efetuada porque um mesmo PDF (") + d +
                  QStringLiteral(") foi associado a duas notas diferentes."));
            return FimTransmissao::Recusada;
        }
    } else {
        const QString m = verificaPDFMatricula(linhas);
        if (!m.isEmpty()) {
            Erro_(QStringLiteral("A transmissão não foi efetuada porque um mesmo PDF (") + m +
                  QStringLiteral(") foi associado a duas matrículas diferentes."));
            return FimTransmissao::Recusada;
        }
        const QString d = verificaPDFDuplicado(linhas);
        if (!d.isEmpty() &&
            MsgBox(QStringLiteral("Um mesmo PDF (") + d +
                       QStringLiteral(
                           ") foi associado a duas referências diferentes de uma mesma matrícula. Isto "
                           "pode estar correto ou pode indicar algum engano. Deseja transmitir mesmo "
                           "assim?"),
                   Botoes::SimNao, Icone::Informacao) != Resposta::Sim)
            return FimTransmissao::Recusada;
    }
    // 3-6. The client's folder and parameter file.
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    if (!QFileInfo(caminhoNubrixel).isDir()) {
        MsgBox(QStringLiteral("A pasta ") + caminhoNubrixel +
                   QStringLiteral(
                       " não existe. Você deve instalar o programa Nubrixel, e depois informar no ZubWin o "
                       "local da instalação, no menu 'Ferramentas -> Laudos Online -> Configuração'."),
               Botoes::OK, Icone::Informacao);
        return FimTransmissao::Recusada;
    }
    if (!QFileInfo(parametros).isFile()) {
        Erro_(QStringLiteral("O arquivo de parâmetros do Nubrixel não foi localizado. Arquivo: ") +
              parametros + QLatin1Char('.'));
        return FimTransmissao::Recusada;
    }
    if (!testaIntegridadeArquivoXML(parametros))
        return FimTransmissao::Recusada;
    if (!PastaEnvioValida()) {
        Erro_(MensagemPastaEnvioInvalida());
        return FimTransmissao::Recusada;
    }
    // 7. The counter, in memory until both files are sent.
    const QString contador = AvancaContadorNubrixel();
    if (ocupado)
        ocupado(true);
    const QString hoje = relogio().hoje().toString(QStringLiteral("ddMMyy"));
    EsvaziaPasta(DirOrig);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + contador + hoje;
    const QString arquivoSMHFinal = PrefixoDados(t) + base;
    const QString nomeArquivoZIP =
        QStringLiteral("SMHP") + base + (auditoria ? QStringLiteral("T") : QString());
    if (QFileInfo::exists(DirOrig + arquivoSMHFinal)) {
        Erro_(QStringLiteral("O arquivo que seria gerado para transmissão tem o nome '") + DirOrig +
              arquivoSMHFinal + QStringLiteral("', porém este arquivo já existe."));
        return FimTransmissao::Travada;
    }
    const QString dados = GeraArquivoDados(t, linhas, arquivoSMHFinal, conta);
    QStringList copias;
    for (const QFileInfo& f : QDir(pastaPDFTemp).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        copias << f.absoluteFilePath();
    sListaArquivosPDF = copias.join(QLatin1Char('\r'));
    const QString envioDados = DirOrig + arquivoSMHFinal + ExtensaoDados(t);
    QFile::remove(envioDados);
    if (!QFile::copy(dados, envioDados))
        throw Erro(75, QStringLiteral("Não foi possível copiar o arquivo ") + dados);
    if (!copias.isEmpty()) {
        const int codigo = CompactaArquivos(copias, DirOrig + nomeArquivoZIP);
        if (codigo != 0) {
            Erro_(QStringLiteral("Erro ") + QString::number(codigo) +
                  QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + nomeArquivoZIP +
                  QLatin1Char('.'));
            return FimTransmissao::Travada;
        }
    }
    sArquivoTransmitidoAnterior.clear();
    sArquivoEnvio = envioDados;
    if (EnviaArquivoNubrixel() != 1)
        return FimTransmissao::PrimeiroEnvioFalhou;
    if (!copias.isEmpty()) {
        sArquivoEnvio = DirOrig + nomeArquivoZIP;
        if (EnviaArquivoNubrixel() != 1)
            return FimTransmissao::Travada;
    }
    // 19-20. Both sent: the marks, then the counter.
    {
        Transacao tr(wsPadrao);
        for (LinhaLista& l : linhas) {
            if (!l.aEnviar())
                continue;
            bdPrestador.executa(
                "UPDATE " + TabelaLista(t) + " SET enviado = 'X' WHERE " + ChaveLista(t) + " = ?", {l.chave});
        }
        tr.confirma();
    }
    for (LinhaLista& l : linhas)
        if (l.aEnviar())
            l.colunas[1] = QStringLiteral("X");
    gravaGerenciador();
    if (ocupado)
        ocupado(false);
    return FimTransmissao::Enviada;
}

} // namespace zub
