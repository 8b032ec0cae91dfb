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
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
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

// The steps of a transmission once its work began. A failing step frees the window (buttons,
// pointer) before the error window; "Repetir" takes it again and runs the same step.
class Passos {
public:
    Passos(QString rotina, const std::function<void(bool)>& ocupado)
        : m_rotina(std::move(rotina)), m_ocupado(ocupado) {}

    void comeca() { avisa(true); }
    void termina() { avisa(false); }

    template <class F> bool operator()(F&& f, const QString& rotina = {}) {
        return Tenta(
            rotina.isEmpty() ? m_rotina : rotina,
            [&] {
                avisa(true);
                f();
            },
            [&](const Erro&) {
                avisa(false);
                return false;
            });
    }

private:
    void avisa(bool ocupado) {
        if (ocupado != m_emCurso && m_ocupado)
            m_ocupado(ocupado);
        m_emCurso = ocupado;
    }
    QString m_rotina;
    const std::function<void(bool)>& m_ocupado;
    bool m_emCurso = false;
};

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
    // 7. The counter, in memory until both files are sent. From here on a step that fails goes
    // to the error window by itself: "Repetir" runs that step again and the transmission goes
    // on from there, so the counter advances once and no file is sent twice.
    const QString contador = AvancaContadorNubrixel();
    Passos passo(auditoria ? QStringLiteral("transmiteAuditoria")
                           : QStringLiteral("transmiteRecursoEletronico"),
                 ocupado);
    passo.comeca();
    const QString hoje = relogio().hoje().toString(QStringLiteral("ddMMyy"));
    // The outgoing folder loses only the program's files, as at the start-up and before a
    // billing-file send: a pending billing-file send keeps its own.
    if (!passo([] { LimpaPastaCliente(DirOrig); }))
        return FimTransmissao::Abandonada;
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + contador + hoje;
    const QString arquivoSMHFinal = PrefixoDados(t) + base;
    const QString nomeArquivoZIP =
        QStringLiteral("SMHP") + base + (auditoria ? QStringLiteral("T") : QString());
    if (QFileInfo::exists(DirOrig + arquivoSMHFinal)) {
        Erro_(QStringLiteral("O arquivo que seria gerado para transmissão tem o nome '") + DirOrig +
              arquivoSMHFinal + QStringLiteral("', porém este arquivo já existe."));
        return FimTransmissao::Travada;
    }
    // A data file given up half-written is not sent.
    QString dados;
    if (!passo([&] { dados = GeraArquivoDados(t, linhas, arquivoSMHFinal, conta); },
               auditoria ? QStringLiteral("geraArquivoDados_Auditoria")
                         : QStringLiteral("geraArquivoDados_RecursoEletronico")))
        return FimTransmissao::Abandonada;
    QStringList copias;
    for (const QFileInfo& f : QDir(pastaPDFTemp).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        copias << f.absoluteFilePath();
    sListaArquivosPDF = copias.join(QLatin1Char('\r'));
    const QString envioDados = DirOrig + arquivoSMHFinal + ExtensaoDados(t);
    if (!passo([&] {
            if (QFile::exists(envioDados) && !QFile::remove(envioDados))
                throw Erro(erros::AcessoNegado,
                           QStringLiteral("Não foi possível apagar o arquivo ") + envioDados);
            if (!QFile::copy(dados, envioDados))
                throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + dados);
        }))
        return FimTransmissao::Abandonada;
    if (!copias.isEmpty()) {
        const int codigo = CompactaArquivos(copias, DirOrig + nomeArquivoZIP);
        if (codigo != 0) {
            Erro_(QStringLiteral("Erro ") + QString::number(codigo) +
                  QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + nomeArquivoZIP +
                  QLatin1Char('.'));
            return FimTransmissao::Travada;
        }
    }
    // 17-18. Each send once; what follows a send (its backup copy, its removal) is the step a
    // "Repetir" runs again.
    // A zip that fails after its data file went is told with both names: the data file is at the
    // insurer.
    sArquivoTransmitidoAnterior.clear();
    const QString nomeDados = pegaNomeArquivo(envioDados);
    const auto envia = [&](const QString& caminho) {
        sArquivoEnvio = caminho;
        const QString nome = pegaNomeArquivo(sArquivoEnvio);
        const int r = nome == nomeDados ? ExecutaNubrixelDLL(QStringLiteral("e"), nome)
                                        : EnviaPDFsNubrixel(nome, nomeDados);
        if (r != 1)
            return FimTransmissao::Travada;
        return passo([&] { ConcluiEnvioNubrixel(nome); }) ? FimTransmissao::Enviada
                                                          : FimTransmissao::Abandonada;
    };
    FimTransmissao fim = envia(envioDados);
    if (fim == FimTransmissao::Travada)
        return FimTransmissao::PrimeiroEnvioFalhou;
    if (fim != FimTransmissao::Enviada)
        return fim;
    if (!copias.isEmpty()) {
        fim = envia(DirOrig + nomeArquivoZIP);
        if (fim != FimTransmissao::Enviada)
            return fim;
    }
    // 19-20. Both sent: the marks, then the counter.
    if (!passo([&] {
            Transacao tr(wsPadrao);
            for (const LinhaLista& l : linhas) {
                if (l.aEnviar())
                    bdPrestador.executa("UPDATE " + TabelaLista(t) + " SET enviado = 'X' WHERE " +
                                            ChaveLista(t) + " = ?",
                                        {l.chave});
            }
            tr.confirma();
        }))
        return FimTransmissao::Abandonada;
    for (LinhaLista& l : linhas)
        if (l.aEnviar())
            l.colunas[1] = QStringLiteral("X");
    gravaGerenciador();
    passo.termina();
    return FimTransmissao::Enviada;
}

} // namespace zub
