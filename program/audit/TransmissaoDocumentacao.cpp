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
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EnvioNubrixel.h"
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

    void comeca() {
        m_armado = true;
        avisa(true);
    }
    void termina() { avisa(false); }

    template <class F> bool operator()(F&& f, const QString& rotina = {}) {
        return Tenta(
            rotina.isEmpty() ? m_rotina : rotina,
            [&] {
                if (m_armado)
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
    bool m_armado = false; // before the work begins, a step leaves the window as it is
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
    // The folders as the parameter file sets them now, not as they were when the window opened.
    if (!Tenta(auditoria ? QStringLiteral("transmiteAuditoria")
                         : QStringLiteral("transmiteRecursoEletronico"),
               [] { LePastasEnvio(); }))
        return FimTransmissao::Recusada;
    if (!PastaEnvioValida()) {
        Erro_(MensagemPastaEnvioInvalida());
        return FimTransmissao::Recusada;
    }
    // From here on a step that fails goes to the error window by itself: "Repetir" runs that step
    // again and the transmission goes on from there, so no file is sent twice.
    Passos passo(auditoria ? QStringLiteral("transmiteAuditoria")
                           : QStringLiteral("transmiteRecursoEletronico"),
                 ocupado);
    EnvioNubrixel envio(RegistroEnvio::Documentacao,
                        [&](const std::function<void()>& f) { return passo(f); });
    // A recorded send goes on as a billing send does: its data file resumed (or its end asked of the
    // history), its zip alone once the data file went, or, confirmed before the program ended, told so;
    // its rows marked once it is whole. One that cannot go on, or a record that cannot be read: told,
    // then forgotten.
    const EnvioNubrixel::Exame exame = envio.examina();
    if (exame.caso == EnvioNubrixel::Exame::Bloqueado) {
        MsgBox(exame.texto, Botoes::OK, Icone::Exclamacao);
        return FimTransmissao::Recusada;
    }
    if (exame.caso == EnvioNubrixel::Exame::Perdido) {
        MsgBox(exame.texto, Botoes::OK, Icone::Exclamacao);
        envio.encerra();
        return FimTransmissao::Recusada;
    }
    // The rows of a whole send marked, then the clerk told, and only then the send settled: a program
    // ended before the box leaves its record, and the next press tells what happened.
    const auto marcaLinhas = [&](const QStringList& chaves) {
        return passo([&] {
            Transacao tr(wsPadrao);
            for (const QString& chave : chaves)
                bdPrestador.executa("UPDATE " + TabelaLista(t) + " SET enviado = 'X' WHERE " + ChaveLista(t) +
                                        " = ?",
                                    {chave});
            tr.confirma();
            for (LinhaLista& l : linhas)
                if (chaves.contains(l.chave))
                    l.colunas[1] = QStringLiteral("X");
        });
    };
    passo.comeca();
    if (exame.caso == EnvioNubrixel::Exame::Retoma || exame.caso == EnvioNubrixel::Exame::Confirmado) {
        const EnvioPendente anterior = envio.envio();
        FimEnvioNubrixel fim;
        if (exame.caso == EnvioNubrixel::Exame::Retoma) {
            sListaArquivosPDF = anterior.zip.isEmpty() ? QString() : DirOrig + anterior.zip;
            fim = envio.envia();
        }
        if (fim.caso == FimEnvioNubrixel::Falhou)
            return FimTransmissao::Abandonada;
        if (fim.caso == FimEnvioNubrixel::EnvioNovo) {
            // The server has not the data file: told, the list's rows go now as a new send.
            Ampulheta(false);
            MsgBox(fim.texto);
        } else if (fim.caso != FimEnvioNubrixel::Enviado) {
            MsgBox(fim.texto, Botoes::OK, Icone::Exclamacao);
            if (fim.encerra)
                envio.encerra();
            return FimTransmissao::Travada;
        } else {
            if (!marcaLinhas(anterior.chaves))
                return FimTransmissao::Abandonada;
            passo.termina();
            if (exame.caso == EnvioNubrixel::Exame::Confirmado)
                MsgBox(exame.texto);
            else
                MsgBox((fim.texto.isEmpty() ? QString() : fim.texto + QStringLiteral("\n\n")) +
                       QStringLiteral("A transmissão interrompida da documentação continuou.\n\n") +
                       (anterior.dadosEnviados ? MensagemTransmitidos(anterior.zip, {})
                                               : MensagemTransmitidos(anterior.dados, anterior.zip)));
            if (!envio.encerra())
                return FimTransmissao::Abandonada;
            passo.termina();
            return FimTransmissao::Enviada;
        }
    }
    const QString hoje = relogio().hoje().toString(QStringLiteral("ddMMyy"));
    // The outgoing folder loses only the program's files, as at the start-up and before a
    // billing-file send.
    if (!passo([] { LimpaPastaCliente(DirOrig); }))
        return FimTransmissao::Abandonada;
    QStringList chaves;
    for (const LinhaLista& l : linhas)
        if (l.aEnviar())
            chaves << l.chave;
    // 7. The counter, reserved on disk with the record of the send before anything is prepared.
    if (!envio.reserva([&](const QString& contador) {
            const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + contador + hoje;
            EnvioPendente e{contador,
                            PrefixoDados(t) + base + ExtensaoDados(t),
                            QStringLiteral("SMHP") + base + (auditoria ? QStringLiteral("T") : QString()),
                            QString(),
                            {}};
            e.chaves = chaves;
            return e;
        })) {
        if (!envio.recusa().isEmpty())
            MsgBox(envio.recusa(), Botoes::OK, Icone::Exclamacao);
        return FimTransmissao::Abandonada;
    }
    const QString nomeDados = envio.envio().dados;
    const QString arquivoSMHFinal = nomeDados.left(nomeDados.size() - ExtensaoDados(t).size());
    const QString nomeArquivoZIP = envio.envio().zip;
    // Before the data file's send nothing carrying the number left: it is given back.
    const auto devolve = [&](FimTransmissao fim) {
        envio.devolve();
        return fim;
    };
    if (QFileInfo::exists(DirOrig + arquivoSMHFinal)) {
        Erro_(QStringLiteral("O arquivo que seria gerado para transmissão tem o nome '") + DirOrig +
              arquivoSMHFinal + QStringLiteral("', porém este arquivo já existe."));
        return devolve(FimTransmissao::Travada);
    }
    // A data file given up half-written is not sent.
    QString dados;
    if (!passo([&] { dados = GeraArquivoDados(t, linhas, arquivoSMHFinal, conta); },
               auditoria ? QStringLiteral("geraArquivoDados_Auditoria")
                         : QStringLiteral("geraArquivoDados_RecursoEletronico")))
        return devolve(FimTransmissao::Abandonada);
    QStringList copias;
    for (const QFileInfo& f : QDir(pastaPDFTemp).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        copias << f.absoluteFilePath();
    sListaArquivosPDF = copias.join(QLatin1Char('\r'));
    const QString envioDados = DirOrig + nomeDados;
    if (!passo([&] {
            if (QFile::exists(envioDados) && !QFile::remove(envioDados))
                throw Erro(erros::AcessoNegado,
                           QStringLiteral("Não foi possível apagar o arquivo ") + envioDados);
            if (!QFile::copy(dados, envioDados))
                throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + dados);
        }))
        return devolve(FimTransmissao::Abandonada);
    if (!copias.isEmpty()) {
        const int codigo = CompactaArquivos(copias, DirOrig + nomeArquivoZIP);
        if (codigo != 0) {
            Erro_(QStringLiteral("Erro ") + QString::number(codigo) +
                  QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + nomeArquivoZIP +
                  QLatin1Char('.'));
            return devolve(FimTransmissao::Travada);
        }
    } else {
        EnvioPendente semZip = envio.envio();
        semZip.zip.clear();
        if (!envio.guarda(semZip))
            return devolve(FimTransmissao::Abandonada);
    }
    // 17-18. The sends, each marked in flight before its call and confirmed after it. The data file's
    // end unknown is told (the insurer may have it: the history says) and the send settled; a zip
    // that fails after its data file went is told with both names and stays recorded, to go alone
    // at the next press.
    const FimEnvioNubrixel fim = envio.envia();
    switch (fim.caso) {
    case FimEnvioNubrixel::Enviado:
        break;
    case FimEnvioNubrixel::DadosNaoEnviados:
        Ampulheta(false);
        MsgBox(fim.texto);
        return FimTransmissao::PrimeiroEnvioFalhou;
    case FimEnvioNubrixel::DadosNaoConfirmados:
    case FimEnvioNubrixel::EnvioNovo:
        // The send stays recorded: the next "Transmitir arquivos" resumes it (or asks the history).
        Ampulheta(false);
        MsgBox(fim.texto);
        return FimTransmissao::PrimeiroEnvioFalhou;
    case FimEnvioNubrixel::PDFsNaoEnviados:
        Ampulheta(false);
        MsgBox(fim.texto, Botoes::OK, Icone::Exclamacao);
        if (fim.encerra)
            envio.encerra();
        return FimTransmissao::Travada;
    case FimEnvioNubrixel::Falhou:
        return FimTransmissao::Abandonada;
    }
    // 19-20. Both sent: the marks, the clerk told, and only then the send settled.
    if (!marcaLinhas(chaves))
        return FimTransmissao::Abandonada;
    // The audit's pair is told in one box; the appeal's files one box each, as they always were.
    if (auditoria || copias.isEmpty()) {
        MsgBox(MensagemTransmitidos(nomeDados, copias.isEmpty() ? QString() : nomeArquivoZIP));
    } else {
        MsgBox(MensagemTransmitidos(nomeDados, {}));
        MsgBox(MensagemTransmitidos(nomeArquivoZIP, {}));
    }
    if (!envio.encerra())
        return FimTransmissao::Abandonada;
    passo.termina();
    return FimTransmissao::Enviada;
}

} // namespace zub
