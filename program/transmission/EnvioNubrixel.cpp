#include "program/transmission/EnvioNubrixel.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace zub {

NumeroReservado ReservaNumeroEnvio(ListaEnvio lista, const QString& origem, const NumeroDecidido& decidido,
                                   const std::function<EnvioPendente(const QString& contador)>& registro) {
    ConfereContadorDecidido(decidido);
    const QString memoria = contadorNubrixel;
    NumeroReservado n;
    n.m_lido = decidido.lido;
    n.m_anterior = decidido.gravado;
    n.m_dia = decidido.dia;
    n.m_registro = RegistroDaLista(lista);
    contadorNubrixel = decidido.numero;
    n.m_contador = decidido.numero.rightJustified(3, QLatin1Char('0'));
    // The record first: a record whose number the counter does not hold yet stands for nothing
    // sent, as no file goes before both are on disk.
    try {
        if (n.m_registro == RegistroEnvio::Faturamento) {
            // Read once, whatever its size: the digest recorded and the data file are of these bytes, so
            // an edit made later is told as one, never sent under a digest of other content.
            std::optional<QByteArray> lido =
                LeArquivoGuardado(origem, std::numeric_limits<qint64>::max() - 1);
            if (!lido)
                LancaErro(erros::AcessoNegado, origem);
            n.m_conteudo = std::move(*lido);
            n.m_resumo = ResumoDe(n.m_conteudo);
        }
        EnvioPendente e = registro(n.m_contador);
        e.lista = lista;
        GuardaEnvioPendente(origem, e, n.m_resumo);
    } catch (...) {
        contadorNubrixel = memoria;
        throw;
    }
    try {
        EscreveGerenciador();
    } catch (...) {
        contadorNubrixel = memoria;
        EsqueceEnvioPendente(n.m_registro);
        throw;
    }
    return n;
}

bool DevolveNumeroEnvio(const NumeroReservado& n) {
    EsqueceEnvioPendente(n.registro());
    if (ProximoContadorNubrixel(ContadorGravado()) != ProximoContadorNubrixel(n.contador()))
        return false;
    contadorNubrixel = n.anterior();
    EscreveGerenciador();
    return true;
}

void EncerraEnvio(RegistroEnvio qual) {
    EsqueceEnvioPendente(qual);
}

namespace {

QString Nome(const QString& n) {
    return QLatin1Char('<') + n + QLatin1Char('>');
}

// The rows a documentation list's send carries, as its window calls them.
QString LinhasDaLista(ListaEnvio l) {
    return l == ListaEnvio::Auditoria ? QStringLiteral("notas") : QStringLiteral("referências");
}

// Said first in every box of a press that goes on with the send another list recorded.
QString AvisoOutraLista(ListaEnvio l) {
    return QStringLiteral("A transmissão interrompida tratada agora é da ") + NomeLista(l) +
           QStringLiteral(", e não desta lista.\n\n");
}

// Said once that send is settled: whose rows were marked, and what is left to this list.
QString FimOutraLista(ListaEnvio l) {
    return QStringLiteral("As ") + LinhasDaLista(l) +
           QStringLiteral(" que ela levava foram marcadas como enviadas naquela lista. Os PDFs desta lista "
                          "não foram transmitidos: pressione 'Transmitir arquivos' de novo para enviá-los.");
}

} // namespace

EscolhaAgora ComparaEscolha(const EnvioPendente& e, const QString& caminho, const QByteArray& resumo) {
    if (e.arquivoSMH.isEmpty() || caminho.isEmpty())
        return EscolhaAgora::DoEnvio;
    if (e.arquivoSMH != QDir::cleanPath(caminho))
        return EscolhaAgora::Outra;
    return !resumo.isEmpty() && ResumoArquivo(caminho) == resumo ? EscolhaAgora::DoEnvio
                                                                 : EscolhaAgora::Alterada;
}

QString MensagemEnvioConfirmado(const EnvioPendente& e, EscolhaAgora escolha, const QString& caminho) {
    const QString de = e.lista != ListaEnvio::Faturamento
                           ? QStringLiteral(" da documentação")
                           : QStringLiteral(" do arquivo SMH ") + Nome(NomeApartado(e.arquivoSMH, caminho));
    // What the record says: each file's end confirmed by the server (its end reply, or its history at
    // the press that recorded it). The history is not read for this box.
    QString texto =
        QStringLiteral("A transmissão interrompida") + de +
        QStringLiteral(" tinha sido confirmada pelo servidor antes que o programa fosse encerrado: ") +
        (e.zip.isEmpty()
             ? QStringLiteral("o arquivo ") + Nome(e.dados) +
                   QStringLiteral(
                       " foi transmitido com sucesso. O servidor confirmou o recebimento dele, e ele "
                       "não foi enviado de novo.")
             : QStringLiteral("os arquivos ") + Nome(e.dados) + QStringLiteral(" e ") + Nome(e.zip) +
                   QStringLiteral(
                       " foram transmitidos com sucesso. O servidor confirmou o recebimento de cada "
                       "um, e nenhum deles foi enviado de novo."));
    return texto + AvisoEscolha(e, escolha, caminho);
}

QString AvisoEscolha(const EnvioPendente& e, EscolhaAgora escolha, const QString& caminho) {
    switch (escolha) {
    case EscolhaAgora::DoEnvio:
        break;
    case EscolhaAgora::Alterada:
        return QStringLiteral("\n\nO arquivo SMH ") + Nome(pegaNomeArquivo(caminho)) +
               QStringLiteral(
                   " foi alterado depois daquela transmissão: o conteúdo que ele tem agora não foi "
                   "transmitido. Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, "
                   "com outro número.");
    case EscolhaAgora::Outra:
        return QStringLiteral("\n\nO arquivo SMH ") + Nome(NomeApartado(caminho, e.arquivoSMH)) +
               QStringLiteral(" escolhido agora não foi transmitido: pressione 'Transmitir' de novo para "
                              "enviá-lo.");
    }
    return {};
}

QString AvisoAlteradoNaTransmissao(const QString& caminho, bool enviado, bool antes) {
    return QStringLiteral("\n\nO arquivo SMH ") + Nome(pegaNomeArquivo(caminho)) +
           (antes ? QStringLiteral(" foi alterado depois daquela transmissão")
                  : QStringLiteral(" foi alterado durante esta transmissão")) +
           QStringLiteral(": o conteúdo que ele tem agora não foi transmitido") +
           (enviado
                ? QStringLiteral(". Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, com "
                                 "outro número.")
                : QStringLiteral(" e não irá com ela; depois dela, transmita-o de novo, e ele irá como um "
                                 "arquivo novo, com outro número."));
}

void LeContadorAgora(NumeroNaoEnviado& n) {
    try {
        n.agora = ContadorGravado();
        n.incerto = ContadorIncerto(n.dia);
    } catch (const Erro& e) {
        n.agora.reset();
        n.porque = e.descricao();
    }
}

QString MensagemDadosNaoEnviados(int codigo, const QString& mensagem, const NumeroNaoEnviado& n) {
    const auto tres = [](const QString& c) { return c.rightJustified(3, QLatin1Char('0')); };
    const QString numero = tres(n.contador);
    QString texto =
        TextoFalhaServidor(codigo, mensagem, false) + QStringLiteral("\n\nNenhum arquivo foi transmitido");
    if (!n.reservado) {
        texto +=
            QStringLiteral(" agora. O envio continua registrado com o número ") + numero + QLatin1Char('.');
    } else if (!n.agora) {
        texto += QStringLiteral(". O número ") + numero + QStringLiteral(", reservado para o envio, ") +
                 (n.devolvido ? QStringLiteral("voltou ao contador de transmissões")
                              : QStringLiteral("não pôde voltar ao contador de transmissões")) +
                 QStringLiteral(", e o arquivo gerenciador.txt não pôde ser lido agora: ") + n.porque;
        if (!texto.endsWith(QLatin1Char('.')))
            texto += QLatin1Char('.');
    } else if (n.devolvido && tres(*n.agora) == tres(n.lido)) {
        texto += QStringLiteral(", e o contador de transmissões não mudou.");
    } else if (n.devolvido && tres(*n.agora) == tres(n.gravado)) {
        // The history moved the counter before the send was refused: it stays where the history put it.
        texto +=
            QStringLiteral(". O número ") + numero +
            QStringLiteral(", reservado para o envio, voltou ao contador de transmissões, que está agora "
                           "em ") +
            tres(*n.agora) + QStringLiteral(" (era ") + tres(n.lido) +
            QStringLiteral(" antes desta transmissão): o histórico de arquivos enviados mostrou números "
                           "que o ZUB já recebeu, e eles não são usados de novo.");
    } else if (!n.devolvido && tres(*n.agora) == numero) {
        texto += QStringLiteral(". O número ") + numero +
                 QStringLiteral(", reservado para o envio, não pôde voltar ao contador de transmissões e não "
                                "será usado.");
    } else {
        // The counter file holds what the program did not leave in it: told as it is.
        texto +=
            QStringLiteral(". O número ") + numero +
            QStringLiteral(" estava reservado para o envio, e o arquivo gerenciador.txt tem agora o "
                           "contador de transmissões em ") +
            tres(*n.agora) +
            (n.incerto ? QStringLiteral(": ele será conferido no histórico de arquivos enviados antes da "
                                        "próxima transmissão.")
                       : QStringLiteral("."));
    }
    return texto + ConselhoConexao(codigo);
}

EnvioNubrixel::EnvioNubrixel(ListaEnvio lista, PassoEnvio passo, const QString& caminho)
    : m_lista(lista), m_qual(RegistroDaLista(lista)), m_passo(std::move(passo)), m_caminho(caminho),
      m_origem(caminho.isEmpty() ? QString() : pegaNomeArquivo(caminho)) {}

EnvioNubrixel::Exame EnvioNubrixel::examina() {
    SituacaoPendente s = ExaminaEnvioPendente(m_qual, m_caminho);
    switch (s.caso) {
    case SituacaoPendente::Nenhum:
        break;
    case SituacaoPendente::Bloqueado:
        return {Exame::Bloqueado, s.motivo};
    case SituacaoPendente::Perdido:
        m_perdido = true;
        return {Exame::Perdido, MensagemEnvioPendentePerdido(s)};
    case SituacaoPendente::NadaEntregue:
        return {Exame::Descartado, MensagemEnvioNadaEntregue(s)};
    case SituacaoPendente::Retomavel:
        m_envio = std::move(s.envio);
        m_outra = m_envio.lista != m_lista;
        m_resumo = s.resumo == "-" ? QByteArray() : s.resumo;
        if (EnvioConcluido(m_envio)) {
            const EscolhaAgora escolha = ComparaEscolha(m_envio, m_caminho, m_resumo);
            return {Exame::Confirmado, MensagemEnvioConfirmado(m_envio, escolha, m_caminho), escolha};
        }
        // A zip left to go alone goes as it was recorded, whatever became of the billing file since; the
        // billing file is compared all the same, so that an edit made since is told, never dropped.
        return {Exame::Retoma,
                {},
                m_envio.dadosEnviados() ? ComparaEscolha(m_envio, m_caminho, m_resumo)
                                        : EscolhaAgora::DoEnvio};
    }
    return {};
}

bool EnvioNubrixel::reserva(const std::function<EnvioPendente(const QString& contador)>& registro) {
    m_notas.clear();
    m_recusa.clear();
    m_naoConferido.clear();
    m_lido.clear();
    m_naoLido.clear();
    m_perdido = false;
    // A counter refused for what its file holds is the clerk's to put right (recusa()), and the
    // history is read before the name goes (an unsure counter waits for it).
    const bool feito = marca([&] {
        try {
            const ConferenciaContador c = ConfereContadorNoHistorico([&](const QString& n) {
                const EnvioPendente e = registro(n);
                return QStringList{e.dados, e.zip};
            });
            m_notas << c.notas;
            m_naoConferido = c.naoConferido;
            m_lido = c.lido;
            m_naoLido = c.naoLido;
            if (!c.livre) {
                m_recusa = c.texto;
                return;
            }
            m_numero = ReservaNumeroEnvio(m_lista, m_caminho, *c.decidido, [&](const QString& c) {
                m_envio = registro(c);
                m_envio.lista = m_lista;
                return m_envio;
            });
            m_resumo = m_numero->resumo();
        } catch (const Erro& e) {
            if (e.numero() != ContadorRecusado)
                throw;
            m_recusa = e.descricao();
        }
    });
    return feito && m_recusa.isEmpty();
}

QString EnvioNubrixel::contador() const {
    return m_numero ? m_numero->contador() : m_envio.contador.rightJustified(3, QLatin1Char('0'));
}

bool EnvioNubrixel::guarda(EnvioPendente e) {
    m_envio = std::move(e);
    return marca([&] { GuardaEnvioPendente(m_caminho, m_envio, m_resumo); });
}

bool EnvioNubrixel::grava(EstadoEnvio estado) {
    m_envio.estado = estado;
    return marca([&] { GuardaEnvioPendente(m_caminho, m_envio, m_resumo); });
}

void EnvioNubrixel::devolve() {
    if (m_numero)
        marca([&] { DevolveNumeroEnvio(*m_numero); });
}

bool EnvioNubrixel::encerra() {
    return marca([&] {
        if (m_perdido)
            EsqueceEnvioPerdido(m_qual);
        else
            EncerraEnvio(m_qual);
    });
}

bool EnvioNubrixel::marca(const std::function<void()>& f) {
    return m_passo(f);
}

EnvioNubrixel::Decisao EnvioNubrixel::perguntaHistorico(const QString& arquivo, bool zip,
                                                        const QString& porque, FimEnvioNubrixel& fim) {
    const PresencaHistorico h = ArquivoNoHistorico(arquivo);
    const QString qual = zip ? QStringLiteral("do arquivo dos PDFs ") : QStringLiteral("do arquivo ");
    if (h.caso == PresencaHistorico::Listado) {
        m_notas << QStringLiteral("O envio ") + qual + Nome(arquivo) +
                       QStringLiteral(" não pôde continuar (") + porque +
                       QStringLiteral(
                           "), mas o histórico de arquivos enviados mostra que o ZUB o recebeu: ele "
                           "não foi enviado de novo.");
        if (!grava(zip ? EstadoEnvio::Confirmado : EstadoEnvio::DadosConfirmados)) {
            fim = {FimEnvioNubrixel::Falhou, {}};
            return Decisao::Para;
        }
        return zip ? Decisao::Enviado : Decisao::Segue;
    }
    if (h.caso == PresencaHistorico::NaoListado) {
        if (zip) {
            // The zip alone, anew under its own name: the server does not have it.
            GuardaReinicio(arquivo, QString());
            return Decisao::Segue;
        }
        const QString naoMostra = QStringLiteral("O envio do arquivo ") + Nome(arquivo) +
                                  QStringLiteral(" não pôde continuar (") + porque +
                                  QStringLiteral("), e o histórico de arquivos enviados não o mostra");
        if (m_novoFeito) {
            // One press goes as a new send once: the second send's end unconfirmed stops it, recorded, and
            // the next press asks again.
            fim = {FimEnvioNubrixel::DadosNaoConfirmados,
                   naoMostra + QStringLiteral(". Ele já era o envio novo desta transmissão e não irá de novo "
                                              "agora.\n\nEnvio não confirmado: ele continua registrado. "
                                              "Confira o histórico de arquivos enviados e transmita de novo "
                                              "mais tarde: o histórico será consultado outra vez.")};
            return Decisao::Para;
        }
        if (!marca([&] { EsqueceEnvioPerdido(m_qual); })) {
            fim = {FimEnvioNubrixel::Falhou, {}};
            return Decisao::Para;
        }
        if (m_outra) {
            // Another list's rows are that list's to send: they stay unsent, for its window.
            fim = {FimEnvioNubrixel::EnvioNovo,
                   naoMostra + QStringLiteral(": o ZUB não o recebeu. O envio foi esquecido: as ") +
                       LinhasDaLista(m_envio.lista) +
                       QStringLiteral(" que ele levava continuam não enviadas e irão como um envio novo, com "
                                      "outro número, quando forem transmitidas na ") +
                       NomeLista(m_envio.lista) +
                       QStringLiteral(". Os PDFs desta lista não foram transmitidos: pressione 'Transmitir "
                                      "arquivos' de novo para enviá-los.")};
            return Decisao::Para;
        }
        fim = {FimEnvioNubrixel::EnvioNovo,
               naoMostra + QStringLiteral(": o ZUB não o recebeu. ") +
                   (m_envio.zip.isEmpty() ? QStringLiteral("Ele vai agora")
                                          : QStringLiteral("Ele e o arquivo dos PDFs ") + Nome(m_envio.zip) +
                                                QStringLiteral(" vão agora")) +
                   QStringLiteral(" como um envio novo, com outro número.")};
        return Decisao::Para;
    }
    // Out of reach: the send stays recorded, its call marked in flight, and the next press asks again.
    const QString proxima = m_qual == RegistroEnvio::Faturamento
                                ? QStringLiteral("transmita de novo o mesmo arquivo SMH")
                                : QStringLiteral("transmita a lista de novo");
    fim = {
        zip ? FimEnvioNubrixel::PDFsNaoEnviados : FimEnvioNubrixel::DadosNaoConfirmados,
        QStringLiteral("O envio ") + qual + Nome(arquivo) + QStringLiteral(" não pôde continuar (") + porque +
            QStringLiteral("), e não foi possível consultar o histórico de arquivos enviados para saber se o "
                           "ZUB o recebeu: ") +
            h.mensagem + QStringLiteral("\n\nEnvio não confirmado: ele continua registrado. ") +
            (h.semConexao ? QStringLiteral("Quando a conexão voltar, ") : QStringLiteral("Mais tarde, ")) +
            proxima + QStringLiteral(": o histórico será consultado de novo, e ") +
            (zip ? QStringLiteral("o arquivo dos PDFs irá sozinho se o ZUB não o tiver recebido.")
             : m_envio.zip.isEmpty()
                 ? QStringLiteral("o envio seguirá conforme o que ele mostrar.")
                 : QStringLiteral("o envio seguirá conforme o que ele mostrar, com o arquivo dos PDFs ") +
                       Nome(m_envio.zip) +
                       QStringLiteral(", que vai com ele e também continua registrado."))};
    return Decisao::Para;
}

EnvioNubrixel::Decisao EnvioNubrixel::retomaSemNome(const QString& arquivo, bool zip, FimEnvioNubrixel& fim) {
    if (!m_envio.emCurso() || !ReinicioGuardado(arquivo).isEmpty())
        return Decisao::Segue;
    // The library kept what it needs under a name the program never heard: it finds it by the file,
    // among the restarts under names that were not there when the call was marked (the record lists
    // them). One listed was left by an earlier send under this name, of other content (a counter set
    // back), whatever its file times say: never resumed; nor any when the record has no list. The library
    // answers only for a restart made from the file's content now, and for one such restart at most.
    const QString nome =
        m_envio.reiniciosAntes ? ProcuraReinicioBiblioteca(arquivo, m_envio.reiniciosAntes) : QString();
    if (!nome.isEmpty()) {
        GuardaReinicio(arquivo, nome);
        if (!ReinicioGuardado(arquivo).isEmpty())
            return Decisao::Segue;
    }
    // A record without the list was written by the earlier version of the program (or when the work
    // folder could not be listed): the library's files for a resume cannot be told apart from another
    // call's, so this call cannot be resumed.
    return perguntaHistorico(
        arquivo, zip,
        m_envio.reiniciosAntes
            ? QStringLiteral("os arquivos guardados para continuá-lo foram apagados ou estão danificados")
            : QStringLiteral("ele foi começado sem o registro do que permite continuá-lo, pela versão "
                             "anterior do programa ou com a pasta de trabalho da transmissão ilegível, e "
                             "não pode continuar de onde parou"),
        fim);
}

namespace {

// A call that ended with nothing at the server is written as not in flight; a write that fails leaves
// it marked, which is safe: the next press only asks the library and the history first.
void GravaSemErro(const QString& caminho, const EnvioPendente& e, const QByteArray& resumo) {
    try {
        GuardaEnvioPendente(caminho, e, resumo);
    } catch (const Erro&) {
    }
}

// The words of a send that did not end, or, when the library's own files cannot be made, what blocks them.
QString ComBloqueio(const QString& texto) {
    const QString bloqueio = BloqueioArquivosBiblioteca();
    return bloqueio.isEmpty() ? texto : bloqueio;
}

} // namespace

FimEnvioNubrixel EnvioNubrixel::envia() {
    FimEnvioNubrixel fim;
    const bool faturamento = m_qual == RegistroEnvio::Faturamento;
    const QString dados = m_envio.dados;
    const QString zip = m_envio.zip;
    // The data file: resumed, or sent.
    if (!m_envio.dadosEnviados()) {
        const Decisao d = retomaSemNome(dados, false, fim);
        if (d == Decisao::Para)
            return fim;
    }
    if (!m_envio.dadosEnviados()) {
        m_envio.reiniciosAntes = ReiniciosAntesDaChamada(dados);
        if (!grava(EstadoEnvio::DadosEmCurso))
            return {FimEnvioNubrixel::Falhou, {}};
        const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), dados);
        if (r.codigo != 1 && !r.semConfirmacao) {
            // Refused before its transfer began: the server has nothing of it.
            m_envio.estado = EstadoEnvio::Reservado;
            GravaSemErro(m_caminho, m_envio, m_resumo);
            // Nothing carrying a number reserved now left: it is given back (a resumed one never is). The
            // box says what the counter file holds once that is done.
            NumeroNaoEnviado numero;
            numero.contador = contador();
            if (m_numero) {
                numero.reservado = true;
                numero.lido = m_numero->lido();
                numero.gravado = m_numero->anterior();
                numero.dia = m_numero->dia();
                marca([&] { numero.devolvido = DevolveNumeroEnvio(*m_numero); });
                LeContadorAgora(numero);
            }
            return {FimEnvioNubrixel::DadosNaoEnviados,
                    ComBloqueio(MensagemDadosNaoEnviados(r.codigo, r.mensagem, numero))};
        }
        if (r.codigo != 1 && r.retomadaRecusada) {
            const Decisao d = perguntaHistorico(
                dados, false,
                QStringLiteral("o servidor respondeu ") + TextoCodigoServidor(r.codigo, r.mensagem), fim);
            if (d == Decisao::Para)
                return fim;
        } else if (r.codigo != 1) {
            return {FimEnvioNubrixel::DadosNaoConfirmados,
                    ComBloqueio(MensagemTransferencia(r, dados, true, contador()))};
        } else if (!grava(EstadoEnvio::DadosConfirmados)) {
            // Confirmed: the record says so before anything else.
            return {FimEnvioNubrixel::Falhou, {}};
        }
    }
    // Its backup copy and its removal (again, when that step was given up at an earlier press).
    if (QFileInfo(DirOrig + dados).isFile() && !marca([&] { ConcluiEnvioNubrixel(dados); }))
        return {FimEnvioNubrixel::Falhou, {}};
    // The zip, alone under its own name once its data file went.
    if (!zip.isEmpty() && m_envio.estado != EstadoEnvio::Confirmado) {
        const Decisao d = retomaSemNome(zip, true, fim);
        if (d == Decisao::Para)
            return fim;
        for (int vez = 0; d != Decisao::Enviado && m_envio.estado != EstadoEnvio::Confirmado; ++vez) {
            m_envio.reiniciosAntes = ReiniciosAntesDaChamada(zip);
            if (!grava(EstadoEnvio::ZipEmCurso))
                return {FimEnvioNubrixel::Falhou, {}};
            const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), zip);
            if (r.codigo == 1) {
                if (!grava(EstadoEnvio::Confirmado))
                    return {FimEnvioNubrixel::Falhou, {}};
                break;
            }
            if (r.retomadaRecusada && vez == 0) {
                // What the server holds is asked: listed, it is confirmed; not, it goes anew once.
                const Decisao h = perguntaHistorico(
                    zip, true,
                    QStringLiteral("o servidor respondeu ") + TextoCodigoServidor(r.codigo, r.mensagem), fim);
                if (h == Decisao::Para)
                    return fim;
                if (h == Decisao::Enviado)
                    break;
                continue;
            }
            // A zip whose end is unknown stays in flight: the next press resumes it or asks the history.
            if (!r.semConfirmacao) {
                m_envio.estado = EstadoEnvio::DadosConfirmados;
                GravaSemErro(m_caminho, m_envio, m_resumo);
            }
            const bool fica = QFileInfo(DirOrig + zip).isFile();
            const QString texto = MensagemPDFsNaoEnviados(dados, zip, r.mensagem, m_origem, r.codigo,
                                                          r.semConfirmacao, fica, faturamento);
            return {FimEnvioNubrixel::PDFsNaoEnviados, ComBloqueio(texto), !fica};
        }
    }
    if (!zip.isEmpty() && QFileInfo(DirOrig + zip).isFile() && !marca([&] { ConcluiEnvioNubrixel(zip); }))
        return {FimEnvioNubrixel::Falhou, {}};
    QStringList notas = m_notas;
    // Sent with the counter's own number, the history not checked: the clerk hears which names.
    if (m_numero && !m_naoConferido.isEmpty()) {
        QString porque = m_naoConferido;
        if (porque.endsWith(QLatin1Char('.')))
            porque.chop(1);
        // What was read of it was passed over all the same: only what it did not show went unchecked.
        const bool parte = !m_lido.isEmpty();
        notas << (parte ? QStringLiteral(
                              "O histórico de arquivos enviados não pôde ser conferido inteiro antes "
                              "desta transmissão (")
                        : QStringLiteral("O histórico de arquivos enviados não pôde ser conferido antes "
                                         "desta transmissão (")) +
                     porque + QStringLiteral("). ") + (parte ? m_lido + QLatin1Char(' ') : QString()) +
                     QStringLiteral("O número ") + contador() +
                     (parte
                          ? QStringLiteral(" foi usado sem a conferência ") + m_naoLido + QStringLiteral(", ")
                          : QStringLiteral(" foi usado sem essa conferência, ")) +
                     (zip.isEmpty() ? QStringLiteral("no arquivo ") + Nome(dados)
                                    : QStringLiteral("nos arquivos ") + Nome(dados) + QStringLiteral(" e ") +
                                          Nome(zip)) +
                     QStringLiteral(": se outro computador deste prestador transmitiu hoje com esse número, "
                                    "confira o histórico de arquivos enviados.");
    }
    return {FimEnvioNubrixel::Enviado, notas.join(QStringLiteral("\n\n"))};
}

bool EnvioNubrixel::preparaZipRetomado(const std::function<Resposta(const Palavras&)>& diz) {
    EnvioPendente& pendente = m_envio;
    if (pendente.zip.isEmpty() || pendente.pdfs.isEmpty() || pendente.estado == EstadoEnvio::Confirmado)
        return true;
    // A zip whose send had begun goes on as it was; one not begun is built again from the PDFs as they
    // are now, none larger than a zip carries, none missing. Either way the clerk hears of a PDF
    // replaced or deleted since.
    const bool refaz = pendente.estado != EstadoEnvio::ZipEmCurso && ReinicioGuardado(pendente.zip).isEmpty();
    const QStringList mudados = PDFsMudados(pendente);
    if (!refaz) {
        if (!mudados.isEmpty())
            diz({QStringLiteral("O envio do arquivo dos PDFs <") + pendente.zip +
                     QStringLiteral("> já tinha começado e continuará como foi gerado na transmissão "
                                    "interrompida, sem os PDFs abaixo como estão agora:\n\n") +
                     mudados.join(QLatin1Char('\n')),
                 Icone::Exclamacao});
        return true;
    }
    QStringList caminhos;
    for (const PDFPendente& p : pendente.pdfs)
        caminhos << caminhoPDF + p.origem;
    if (const QStringList grandes = PDFsGrandesDemais(caminhos); !grandes.isEmpty()) {
        diz({MensagemPDFsGrandesDemais(grandes, true), Icone::Exclamacao});
        return false;
    }
    // A zip that cannot carry every PDF the billing file names is not sent, as a new transmission
    // would not be: the send stays recorded for the next press.
    if (const QStringList ausentes = PDFsAusentes(pendente); !ausentes.isEmpty()) {
        diz({QStringLiteral("Os PDFs abaixo, indicados no arquivo SMH, não foram encontrados em ") +
                 caminhoPDF +
                 QStringLiteral(". A transmissão interrompida continuará quando eles estiverem lá "
                                "(confira a pasta dos PDFs em 'Ferramentas' -> 'Opções'):\n\n") +
                 ausentes.join(QLatin1Char('\n')),
             Icone::Exclamacao});
        return false;
    }
    int codigo = 0;
    if (!marca([&] { codigo = RefazZipPendente(pendente); }))
        return false;
    if (codigo != 0) {
        diz({QStringLiteral("Erro ") + QString::number(codigo) +
                 QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + pendente.zip +
                 QLatin1Char('.'),
             Icone::Critico});
        return false;
    }
    // The record follows the zip as it was built again.
    if (!grava(pendente.estado))
        return false;
    if (!mudados.isEmpty())
        diz({QStringLiteral("Os PDFs abaixo mudaram desde a transmissão interrompida; o arquivo dos "
                            "PDFs foi gerado de novo com eles como estão agora (um PDF apagado não "
                            "vai nele):\n\n") +
                 mudados.join(QLatin1Char('\n')),
             Icone::Exclamacao});
    return true;
}

namespace {

std::optional<FimPressao> Pergunta(const std::optional<RecusaEstrada>& r,
                                   const std::function<Resposta(const Palavras&)>& diz) {
    if (!r)
        return std::nullopt;
    // A check told already (in the error window) has no words of its own.
    if (r->palavras.texto.isEmpty())
        return r->fim;
    const Resposta resposta = diz(r->palavras);
    if (r->pergunta && resposta == Resposta::Sim)
        return std::nullopt;
    return r->fim;
}

// The client's checks, the same on both roads: its folder, its parameter file, the outgoing folder.
std::optional<RecusaEstrada> ConfereCliente(EstradaEnvio& estrada) {
    if (!QFileInfo(caminhoNubrixel).isDir())
        return RecusaEstrada{
            {QStringLiteral("A pasta ") + caminhoNubrixel +
                 QStringLiteral(" não existe. Você deve instalar o programa Nubrixel, e depois informar "
                                "no ZubWin o local da instalação, no menu 'Ferramentas -> Laudos "
                                "Online -> Configuração'."),
             Icone::Informacao}};
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    if (FaltaArquivoParametros(parametros))
        return RecusaEstrada{
            {QStringLiteral("O arquivo de parâmetros do Nubrixel não foi localizado. Arquivo: ") +
                 parametros + QLatin1Char('.'),
             Icone::Critico}};
    // The consistency test reads the file: what stands there and cannot be read (a FIFO, a device) is
    // refused in a plain box saying what it is, an inconsistent one told as such.
    if (!testaIntegridadeArquivoXML(parametros))
        return RecusaEstrada{};
    // The folders as the parameter file sets them now, not as they were when the window opened.
    if (estrada.relePastas() && !Tenta(estrada.rotina(), [] { LePastasEnvio(); }))
        return RecusaEstrada{};
    if (!PastaEnvioValida())
        return RecusaEstrada{{MensagemPastaEnvioInvalida(), Icone::Critico}};
    return std::nullopt;
}

} // namespace

QString EstradaEnvio::SucessoSimples(const EnvioPendente& e, bool soZip) {
    return soZip ? MensagemTransmitidos(e.zip, {}) : MensagemTransmitidos(e.dados, e.zip);
}

QStringList EstradaEnvio::sucesso(const EnvioPendente& e, bool soZip, bool) const {
    return {SucessoSimples(e, soZip)};
}

Palavras PalavrasDoFim(const FimEnvioNubrixel& fim) {
    switch (fim.caso) {
    case FimEnvioNubrixel::PDFsNaoEnviados:
        return {fim.texto, Icone::Exclamacao};
    case FimEnvioNubrixel::Enviado:
    case FimEnvioNubrixel::DadosNaoEnviados:
    case FimEnvioNubrixel::DadosNaoConfirmados:
    case FimEnvioNubrixel::EnvioNovo:
    case FimEnvioNubrixel::Falhou:
        break;
    }
    return {fim.texto};
}

QString MensagemSoZip(const EnvioPendente& e) {
    return QStringLiteral("Só o arquivo dos PDFs ") + Nome(e.zip) +
           QStringLiteral(", que ficou da transmissão interrompida, será transmitido agora: o arquivo ") +
           Nome(e.dados) + QStringLiteral(" já foi recebido pelo ZUB e não irá de novo.");
}

QString PerguntaTransmissao(ListaEnvio lista, int conta) {
    // A recorded send that handed nothing over is dropped by the press, not finished: not asked about.
    std::optional<EnvioPendente> e = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    if (e && NadaEntregue(*e))
        e.reset();
    if (e && e->lista != lista)
        return QStringLiteral("Há uma transmissão interrompida da ") + NomeLista(e->lista) +
               QStringLiteral(", e não desta lista. Ela será concluída agora, e as ") +
               LinhasDaLista(e->lista) +
               QStringLiteral(" que ela leva serão marcadas como enviadas naquela lista; os PDFs desta lista "
                              "não irão agora: pressione 'Transmitir arquivos' de novo depois dela para "
                              "enviá-los. Deseja continuar?");
    if (e && e->dadosEnviados() && !EnvioConcluido(*e))
        return MensagemSoZip(*e) + QStringLiteral(" Deseja continuar?");
    return QStringLiteral(
               "Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não foram "
               "enviados (") +
           QString::number(conta) + QStringLiteral(" arquivo") +
           (conta > 1 ? QStringLiteral("s") : QString()) + QStringLiteral("). Deseja continuar?");
}

std::optional<FimPressao> EnvioNubrixel::novo(EstradaEnvio& estrada,
                                              const std::function<Resposta(const Palavras&)>& diz) {
    if (auto f = Pergunta(estrada.confereNovo(), diz))
        return f;
    // The outgoing folder loses only the program's files.
    if (!marca([] { LimpaPastaCliente(DirOrig); }))
        return FimPressao::Abandonada;
    if (!reserva([&](const QString& c) { return estrada.nomes(c); })) {
        if (m_recusa.isEmpty())
            return FimPressao::Abandonada;
        // A counter the clerk must put right, names the history cannot clear, or a server out of reach:
        // a plain refusal, nothing sent and nothing reserved, and "Transmitir" may be pressed again.
        liga(false);
        diz({m_recusa, Icone::Exclamacao});
        return FimPressao::Recusada;
    }
    // Before the data file's send nothing carrying the number left: it is given back.
    const auto devolvido = [&](FimPressao f) {
        devolve();
        return f;
    };
    const QString semExtensao = m_envio.dados.left(m_envio.dados.lastIndexOf(QLatin1Char('.')));
    if (QFileInfo::exists(DirOrig + semExtensao)) {
        diz({QStringLiteral("O arquivo que seria gerado para transmissão tem o nome '") + DirOrig +
                 semExtensao + QStringLiteral("', porém este arquivo já existe."),
             Icone::Critico});
        return devolvido(FimPressao::Travada);
    }
    // The data file and the PDFs' copies, then the data file and the zip in the outgoing folder.
    EstradaEnvio::Preparo preparo;
    const QByteArray conteudo = m_numero->tiraConteudo();
    if (!Tenta(
            estrada.rotinaPreparo(),
            [&] {
                liga(true);
                preparo = estrada.prepara(m_envio, conteudo);
            },
            [&](const Erro&) {
                liga(false);
                return false;
            }))
        return devolvido(FimPressao::Abandonada);
    if (!marca([&] { preparo.pastas.dados->copiaPara(preparo.dados, DirOrig + m_envio.dados); }))
        return devolvido(FimPressao::Abandonada);
    EnvioPendente e = m_envio;
    QStringList copias;
    e.pdfs.clear();
    for (PDFPendente p : preparo.pdfs) {
        if (copias.contains(p.noZip))
            continue;
        copias << p.noZip;
        p.resumo = ResumoArquivo(*preparo.pastas.pdfs, p.noZip);
        if (estrada.guardaPDFs())
            e.pdfs << p;
    }
    std::sort(copias.begin(), copias.end());
    if (copias.isEmpty()) {
        e.zip.clear();
    } else if (const int codigo = CompactaArquivos(*preparo.pastas.pdfs, copias, DirOrig + e.zip);
               codigo != 0) {
        diz({QStringLiteral("Erro ") + QString::number(codigo) +
                 QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + e.zip + QLatin1Char('.'),
             Icone::Critico});
        return devolvido(FimPressao::Travada);
    }
    // The record as the files are: the zip, if any, and the PDFs it holds.
    if (!guarda(e))
        return devolvido(FimPressao::Abandonada);
    return std::nullopt;
}

FimPressao EnvioNubrixel::transmite(EstradaEnvio& estrada,
                                    const std::function<Resposta(const Palavras&)>& dizJanela,
                                    const std::function<void(bool)>& liga) {
    m_liga = liga;
    // Once the send recorded is known to be another list's, every box says so first.
    // What the record of a send that handed nothing over showed opens the press's first box after it.
    const std::function<Resposta(const Palavras&)> diz = [&](const Palavras& p) {
        Palavras q = p;
        if (m_outra)
            q.texto = AvisoOutraLista(m_envio.lista) + q.texto;
        if (!m_descartado.isEmpty())
            q.texto = std::exchange(m_descartado, {}) + QStringLiteral("\n\n") + q.texto;
        return dizJanela(q);
    };
    // Compared at the end of every press that sent or recorded something: the billing file edited while
    // it ran (it no longer holds the bytes the send carries) is told, never a success alone. `escolha`:
    // what the examination found (an edit made before this press is told as such).
    const auto avisoDoFim = [&](EscolhaAgora escolha, bool enviado) {
        if (escolha == EscolhaAgora::Alterada && !enviado)
            return AvisoAlteradoNaTransmissao(m_caminho, false, true);
        if (escolha != EscolhaAgora::DoEnvio)
            return AvisoEscolha(m_envio, escolha, m_caminho);
        return m_qual == RegistroEnvio::Faturamento && estrada.deste(m_envio) &&
                       ComparaEscolha(m_envio, m_caminho, m_resumo) == EscolhaAgora::Alterada
                   ? AvisoAlteradoNaTransmissao(m_caminho, enviado)
                   : QString();
    };
    const auto fimDaFalha = [&](FimPressao f) {
        if (!estrada.prendeNaFalha())
            liga(false);
        return f;
    };
    if (auto f = Pergunta(estrada.confereAntes(), diz))
        return *f;
    if (auto f = Pergunta(ConfereCliente(estrada), diz))
        return *f;
    if (auto f = Pergunta(estrada.confereDepois(), diz))
        return *f;
    // A recorded send goes on with the files it prepared; one that cannot go on (or a record that
    // cannot be read) is told, then forgotten: the next press decides with that.
    const Exame exame = examina();
    if (exame.caso == Exame::Bloqueado) {
        diz({exame.texto, Icone::Exclamacao});
        return FimPressao::Recusada;
    }
    if (exame.caso == Exame::Perdido) {
        diz({exame.texto, Icone::Exclamacao});
        encerra();
        return FimPressao::Recusada;
    }
    // Nothing of it at the server: forgotten (its files go with the outgoing folder's emptying), and the
    // press sends what was pressed for, saying so first.
    if (exame.caso == Exame::Descartado) {
        if (!marca([&] { EsqueceEnvioPerdido(m_qual); }))
            return FimPressao::Abandonada;
        m_descartado = exame.texto;
    }
    liga(true);
    if (exame.caso == Exame::Confirmado) {
        // Confirmed by the server before the program ended (its box up, or its road's part cut): the
        // road's part done again, told as it was, then settled.
        const bool deste = estrada.deste(m_envio);
        if (deste && !marca([&] { estrada.assenta(m_envio, m_resumo); }))
            return FimPressao::Abandonada;
        liga(false);
        diz({m_outra ? exame.texto + QStringLiteral("\n\n") + FimOutraLista(m_envio.lista) : exame.texto});
        if (!encerra())
            return FimPressao::Abandonada;
        // What was pressed for went only when it is what the send carried: another billing file, or the
        // same one changed since, goes at the next press.
        return m_outra                                           ? FimPressao::OutraLista
               : deste && exame.escolha == EscolhaAgora::DoEnvio ? FimPressao::Enviada
                                                                 : FimPressao::Recusada;
    }
    bool retomada = exame.caso == Exame::Retoma;
    // What was pressed for, beside the send resumed: the billing file changed since its data file went.
    EscolhaAgora escolha = retomada ? exame.escolha : EscolhaAgora::DoEnvio;
    if (retomada && !preparaZipRetomado(diz))
        return fimDaFalha(FimPressao::Travada);
    for (;;) {
        if (!retomada)
            if (auto f = novo(estrada, diz))
                return *f == FimPressao::Recusada ? (liga(false), *f) : fimDaFalha(*f);
        // A resume whose data file went already sends its zip alone.
        const bool soZip = retomada && m_envio.dadosEnviados();
        const FimEnvioNubrixel fim = envia();
        if (fim.caso == FimEnvioNubrixel::Falhou)
            return FimPressao::Abandonada;
        if (fim.caso != FimEnvioNubrixel::Enviado) {
            Ampulheta(false);
            Palavras palavras = PalavrasDoFim(fim);
            // A send left unconfirmed or its zip unsent: the bytes the record holds may be at the server.
            if (fim.caso == FimEnvioNubrixel::DadosNaoConfirmados ||
                fim.caso == FimEnvioNubrixel::PDFsNaoEnviados)
                palavras.texto += avisoDoFim(escolha, false);
            diz(palavras);
        }
        switch (fim.caso) {
        case FimEnvioNubrixel::Enviado:
            break;
        case FimEnvioNubrixel::EnvioNovo:
            // Another list's send the server has not: told and forgotten, that list's rows go from its
            // window. This list's: told, the files go now as a new send under the next number, once.
            if (m_outra) {
                liga(false);
                return FimPressao::Recusada;
            }
            retomada = false;
            escolha = EscolhaAgora::DoEnvio;
            m_perdido = false;
            m_novoFeito = true;
            continue;
        case FimEnvioNubrixel::DadosNaoEnviados:
            return fimDaFalha(FimPressao::DadosNaoEnviados);
        case FimEnvioNubrixel::DadosNaoConfirmados:
            return fimDaFalha(FimPressao::DadosNaoConfirmados);
        case FimEnvioNubrixel::PDFsNaoEnviados:
            if (fim.encerra)
                encerra();
            return fimDaFalha(FimPressao::PDFsNaoEnviados);
        case FimEnvioNubrixel::Falhou:
            return FimPressao::Abandonada;
        }
        // Every file went: the road's part, the clerk told, and only then the send settled. A program ended
        // while the box is up leaves the record, and the next press tells what happened.
        if (!marca([&] { estrada.assenta(m_envio, m_resumo); }))
            return FimPressao::Abandonada;
        // Another list's send is told in plain words: what went, whose rows were marked, what is left.
        QStringList caixas = m_outra ? QStringList{EstradaEnvio::SucessoSimples(m_envio, soZip) +
                                                   QStringLiteral("\n\n") + FimOutraLista(m_envio.lista)}
                                     : estrada.sucesso(m_envio, soZip, retomada);
        if (!fim.texto.isEmpty() && !caixas.isEmpty())
            caixas.first() = fim.texto + QStringLiteral("\n\n") + caixas.first();
        // The billing file changed since the send's data file went, or while this press ran: what it holds
        // now was not sent, and the press does not end as sent, so that the next press sends it as a new
        // file.
        if (const QString aviso = avisoDoFim(escolha, true); !aviso.isEmpty() && !caixas.isEmpty()) {
            caixas.last() += aviso;
            escolha = EscolhaAgora::Alterada;
        }
        liga(false);
        for (const QString& c : caixas)
            diz({c});
        if (!encerra())
            return FimPressao::Abandonada;
        liga(false);
        return m_outra                            ? FimPressao::OutraLista
               : escolha == EscolhaAgora::DoEnvio ? FimPressao::Enviada
                                                  : FimPressao::Recusada;
    }
}

FimPressao TransmiteEnvio(EstradaEnvio& estrada, const std::function<void(bool)>& ocupado) {
    // A press is new work of the clerk's: a refusal an earlier press told (something at a work file's
    // name, a folder that cannot be used) is told again when this one meets it, never passed over in
    // silence as already said, whatever way the press came (a click, a key, a call).
    LimpaContextoErro();
    // Before the work begins a failing step leaves the window as it is; from then on the window is
    // freed before the error window, and taken again when "Repetir" takes the step up.
    bool emCurso = false, livrePeloErro = false;
    const auto liga = [&](bool sim) {
        if (sim != emCurso && ocupado)
            ocupado(sim);
        emCurso = sim;
    };
    EnvioNubrixel envio(
        estrada.lista(),
        [&](const std::function<void()>& f) {
            return Tenta(
                estrada.rotina(),
                [&] {
                    if (livrePeloErro)
                        liga(true);
                    livrePeloErro = false;
                    f();
                },
                [&](const Erro&) {
                    livrePeloErro = emCurso;
                    liga(false);
                    return false;
                });
        },
        estrada.caminho());
    return envio.transmite(
        estrada, [](const Palavras& p) { return MsgBox(p.texto, p.botoes, p.icone); }, liga);
}

} // namespace zub
