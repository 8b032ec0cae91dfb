#include "program/tables/ImportaCID.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Instrucao.h"
#include "program/core/bd/PragmaTemporario.h"
#include "program/core/bd/Transacao.h"
#include "program/tables/PerguntaCodificacao.h"

#include <QFileInfo>
#include <optional>
#include <tuple>

namespace zub {
namespace importacid {

const QString Titulo = QStringLiteral("Atualização da Tabela de CID");
const QString Rotina = QStringLiteral("ImportaCID");
// The bad lines a refusal names; the rest are counted.
constexpr int LinhasNomeadas = 10;
// The error of a file the line reader refuses.
constexpr int ArquivoRecusado = LeitorLinhas::Recusado;

} // namespace importacid

qint64 QuantidadeCID() {
    return bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM CodCID")).toLongLong();
}

ImportacaoCID::Resultado ImportacaoCID::executa(const QString& caminho, const Progresso& progresso) {
    using namespace importacid;
    using Etapa = ImportacaoCID::Etapa;
    m_importados = 0;
    m_texto = QStringLiteral("A importação não foi efetuada.");
    const auto falha = [&](const QString& mensagem) {
        MsgBox(mensagem, Botoes::OK, Icone::Exclamacao, Titulo);
        return Resultado::Falha;
    };
    if (caminho.trimmed().isEmpty())
        return falha(QStringLiteral("Selecione o arquivo com a lista de códigos de CID."));
    if (!QFileInfo::exists(caminho))
        return falha(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não foi encontrado."));
    // A file the line reader refuses (a folder, a FIFO or a device, a file in UTF-16, a line too
    // long or holding junk, two encodings) is told as the other refusals; anything else goes to the error
    // window.
    QString recusa;
    bool cancelado = false;
    const auto recusado = [&](const Erro& e) {
        // The user chose not to import the file: nothing is wrong with it.
        if (e.numero() == LeitorLinhas::Cancelado) {
            MsgBox(TextoImportacaoCancelada(caminho), Botoes::OK, Icone::Informacao, Titulo);
            cancelado = true;
            return true;
        }
        // Stopped on the progress page while it was read: cancelled there.
        if (e.numero() == LeitorLinhas::Interrompido)
            return cancelado;
        if (e.numero() != ArquivoRecusado)
            return false;
        recusa = e.descricao();
        return true;
    };
    const auto cancela = [&](Etapa etapa, qint64 feitos, qint64 total) {
        cancelado = cancelado || (progresso && progresso(etapa, feitos, total));
        return !cancelado;
    };
    const auto fim = [&]() {
        if (!recusa.isEmpty())
            return falha(recusa);
        if (cancelado)
            m_texto = QStringLiteral("Processo de importação foi cancelado.");
        return cancelado ? Resultado::Cancelado : Resultado::Falha;
    };

    // A file whose bytes read as table text in both encodings: the user says which is right,
    // once for both readings.
    const EscolheCodificacao codificacao = PerguntaCodificacao(Titulo);
    // Of an undecided file only a reading without junk is offered.
    const GuardaLinha semLixo = [](const QString& linha) { return leitor_linhas::LixoNoTexto(linha, false); };
    // The readings before the question, shown as they go: a long file leaves the window
    // answering, and "Cancelar" stops them.
    const AvisoLeitura aviso = [&](qint64 lidos, qint64 tamanho) {
        return !cancela(Etapa::Leitura, lidos, tamanho);
    };
    // A first reading checks every line and counts the codes, holding none of them. The same
    // reader reads the file again to write it, its encoding decided (or answered) once.
    std::optional<LeitorLinhas> leitor;
    LeituraCID lida;
    if (!Tenta(
            Rotina,
            [&] {
                leitor.emplace(caminho, codificacao, semLixo, aviso);
                leitor->recusaLixo({});
                lida = LeArquivoCID(
                    *leitor, LinhasNomeadas, [](const QString&) { return true; },
                    [&] { return cancela(Etapa::Conferencia, leitor->lidos(), leitor->tamanho()); });
            },
            recusado) ||
        cancelado)
        return fim();
    if (lida.totalErros > 0) {
        QStringList nomeadas = lida.erros;
        if (lida.totalErros > LinhasNomeadas)
            nomeadas << QStringLiteral("... e mais %1 linhas.").arg(lida.totalErros - LinhasNomeadas);
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" tem linhas que não são códigos de CID e não foi importado. Cada linha "
                           "deve trazer um código (como J18 ou J18.9), sozinho ou seguido de \";\" e "
                           "da descrição.\n\n") +
            nomeadas.join(QLatin1Char('\n')));
    }
    if (lida.codigos == 0)
        return falha(
            QStringLiteral("O arquivo ") + caminho +
            QStringLiteral(" não contém códigos de CID. A importação desse arquivo não foi efetuada."));

    // The second reading replaces the table as it finds the codes, in one transaction that is
    // confirmed only when it wrote the codes of the first reading; a step tried again starts
    // from the table as it was.
    const qint64 total = lida.codigos;
    bool mudou = false;
    const auto grava = [&] {
        mudou = false;
        const PragmaTemporario apagamento(bdPrestador, "secure_delete", QStringLiteral("FAST"));
        Transacao t(wsPadrao);
        bdPrestador.executa(QStringLiteral("DELETE FROM CodCID"));
        LeituraCID escrita;
        {
            Instrucao insere(bdPrestador, QStringLiteral("INSERT INTO CodCID (CodCID) VALUES (?)"));
            leitor->releia();
            qint64 feitos = 0;
            escrita = LeArquivoCID(*leitor, 1, [&](const QString& codigo) {
                if (++feitos > total)
                    return false;
                insere.executaCom(std::tuple{codigo});
                return (feitos % LinhasPorAvisoCID != 1 && feitos != total) ||
                       cancela(Etapa::Gravacao, feitos, total);
            });
        }
        if (cancelado)
            return;
        mudou = escrita.interrompida || escrita.totalErros > 0 || escrita.codigos != total ||
                escrita.resumo != lida.resumo;
        if (!mudou)
            t.confirma();
    };
    if (!Tenta(Rotina, grava, recusado) || cancelado)
        return fim();
    if (mudou)
        return falha(QStringLiteral("O arquivo ") + caminho +
                     QStringLiteral(" mudou durante a importação, que não foi efetuada."));
    m_importados = total;
    m_texto = QStringLiteral("A importação foi concluída. Foram importados %1 códigos de CID.").arg(total);
    MsgBox(m_texto, Botoes::OK, Icone::Informacao, Titulo);
    return Resultado::Sucesso;
}

} // namespace zub
