#include "program/transmission/EnvioNubrixel.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"

#include <QFileInfo>

namespace zub {

NumeroReservado ReservaNumeroEnvio(const QString& origem,
                                   const std::function<EnvioPendente(const QString& contador)>& registro) {
    const QString memoria = contadorNubrixel;
    NumeroReservado n;
    n.m_anterior = ContadorGravado();
    n.m_registro = origem.isEmpty() ? RegistroEnvio::Documentacao : RegistroEnvio::Faturamento;
    contadorNubrixel = n.m_anterior;
    n.m_contador = AvancaContadorNubrixel();
    // The record first: a record whose number the counter does not hold yet stands for nothing
    // sent, as no file goes before both are on disk.
    try {
        if (!origem.isEmpty()) {
            n.m_resumo = ResumoArquivo(origem);
            if (n.m_resumo.isEmpty())
                LancaErro(erros::AcessoNegado, origem);
        }
        GuardaEnvioPendente(origem, registro(n.m_contador), n.m_resumo);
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

void DevolveNumeroEnvio(const NumeroReservado& n) {
    EsqueceEnvioPendente(n.registro());
    if (ProximoContadorNubrixel(ContadorGravado()) != ProximoContadorNubrixel(n.contador()))
        return;
    contadorNubrixel = n.anterior();
    EscreveGerenciador();
}

void EncerraEnvio(RegistroEnvio qual) {
    EsqueceEnvioPendente(qual);
}

namespace {

QString Nome(const QString& n) {
    return QLatin1Char('<') + n + QLatin1Char('>');
}

} // namespace

QString MensagemEnvioConfirmado(const EnvioPendente& e) {
    const QString de = e.arquivoSMH.isEmpty()
                           ? QStringLiteral(" da documentação")
                           : QStringLiteral(" do arquivo SMH ") + Nome(pegaNomeArquivo(e.arquivoSMH));
    return QStringLiteral("A transmissão interrompida") + de +
           QStringLiteral(" tinha sido confirmada pelo servidor antes que o programa fosse encerrado: ") +
           (e.zip.isEmpty() ? QStringLiteral("o arquivo ") + Nome(e.dados) +
                                  QStringLiteral(" foi transmitido com sucesso.")
                            : QStringLiteral("os arquivos ") + Nome(e.dados) + QStringLiteral(" e ") +
                                  Nome(e.zip) + QStringLiteral(" foram transmitidos com sucesso.")) +
           QStringLiteral(" Eles constam do histórico de arquivos enviados e não foram enviados de novo.");
}

EnvioNubrixel::EnvioNubrixel(RegistroEnvio qual, PassoEnvio passo, const QString& caminho)
    : m_qual(qual), m_passo(std::move(passo)), m_caminho(caminho),
      m_origem(caminho.isEmpty() ? QString() : pegaNomeArquivo(caminho)) {}

EnvioNubrixel::Exame EnvioNubrixel::examina() {
    SituacaoPendente s = ExaminaEnvioPendente(m_caminho);
    switch (s.caso) {
    case SituacaoPendente::Nenhum:
        break;
    case SituacaoPendente::Bloqueado:
        return {Exame::Bloqueado, s.motivo};
    case SituacaoPendente::Perdido:
        m_perdido = true;
        return {Exame::Perdido, MensagemEnvioPendentePerdido(s)};
    case SituacaoPendente::Retomavel:
        m_envio = std::move(s.envio);
        if (EnvioConcluido(m_envio))
            return {Exame::Confirmado, MensagemEnvioConfirmado(m_envio)};
        return {Exame::Retoma, {}};
    }
    return {};
}

bool EnvioNubrixel::reserva(const std::function<EnvioPendente(const QString& contador)>& registro) {
    m_notas.clear();
    m_recusa.clear();
    m_perdido = false;
    // A counter refused for what its file holds is the clerk's to put right (recusa()), and where
    // the counter is unsure the history is asked before the name goes.
    const bool feito = marca([&] {
        try {
            const ConferenciaContador c = ConfereContadorNoHistorico([&](const QString& n) {
                const EnvioPendente e = registro(n);
                return QStringList{e.dados, e.zip};
            });
            m_notas << c.notas;
            if (!c.livre) {
                m_recusa = c.texto;
                return;
            }
            m_numero = ReservaNumeroEnvio(m_caminho, [&](const QString& c) {
                m_envio = registro(c);
                return m_envio;
            });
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
    return marca(
        [&] { GuardaEnvioPendente(m_caminho, m_envio, m_numero ? m_numero->resumo() : QByteArray()); });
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
        if (!marca([&] {
                if (zip)
                    MarcaZipConfirmado(m_qual);
                else
                    MarcaDadosEnviados(m_qual);
            })) {
            fim = {FimEnvioNubrixel::Falhou, {}};
            return Decisao::Para;
        }
        if (zip)
            m_envio.zipConfirmado = true;
        m_envio.dadosEnviados = true;
        m_envio.emCurso = false;
        return zip ? Decisao::Enviado : Decisao::Segue;
    }
    if (h.caso == PresencaHistorico::NaoListado) {
        if (zip) {
            // The zip alone, anew under its own name: the server does not have it.
            GuardaReinicio(arquivo, QString());
            return Decisao::Segue;
        }
        if (!marca([&] { EsqueceEnvioPerdido(m_qual); })) {
            fim = {FimEnvioNubrixel::Falhou, {}};
            return Decisao::Para;
        }
        fim = {
            FimEnvioNubrixel::EnvioNovo,
            QStringLiteral("O envio do arquivo ") + Nome(arquivo) + QStringLiteral(" não pôde continuar (") +
                porque +
                QStringLiteral("), e o histórico de arquivos enviados não o mostra: o ZUB não o recebeu. ") +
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
            h.mensagem +
            QStringLiteral("\n\nEnvio não confirmado: ele continua registrado. Quando a conexão voltar, ") +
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
    if (!m_envio.emCurso || !ReinicioGuardado(arquivo).isEmpty())
        return Decisao::Segue;
    // The library kept what it needs under a name the program never heard: it finds it by the file,
    // among the restarts written since the counter was last stored (at the latest, this send's
    // reservation). One older was left by an earlier send under this name, of other content (a counter
    // set back): never resumed; nor any when that instant cannot be had.
    const std::optional<timespec> reservado = MomentoContadorGravado();
    const QString nome = reservado ? ProcuraReinicioBiblioteca(arquivo, reservado) : QString();
    if (!nome.isEmpty()) {
        GuardaReinicio(arquivo, nome);
        if (!ReinicioGuardado(arquivo).isEmpty())
            return Decisao::Segue;
    }
    return perguntaHistorico(arquivo, zip,
                             QStringLiteral("os arquivos guardados para continuá-lo foram apagados ou estão "
                                            "danificados"),
                             fim);
}

FimEnvioNubrixel EnvioNubrixel::envia() {
    FimEnvioNubrixel fim;
    const bool faturamento = m_qual == RegistroEnvio::Faturamento;
    const QString& dados = m_envio.dados;
    const QString& zip = m_envio.zip;
    sArquivoTransmitidoAnterior.clear();
    // The data file: resumed, or sent.
    if (!m_envio.dadosEnviados) {
        const Decisao d = retomaSemNome(dados, false, fim);
        if (d == Decisao::Para)
            return fim;
    }
    if (!m_envio.dadosEnviados) {
        if (!marca([&] { MarcaEnvioEmCurso(m_qual); }))
            return {FimEnvioNubrixel::Falhou, {}};
        m_envio.emCurso = true;
        sArquivoEnvio = DirOrig + dados;
        const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), dados);
        if (r.codigo != 1 && !r.semConfirmacao) {
            // Refused before its transfer began: the server has nothing of it. A mark that cannot be
            // taken off is safe: the next press only asks the library and the history first.
            try {
                MarcaEnvioEmCurso(m_qual, false);
            } catch (const Erro&) {
            }
            m_envio.emCurso = false;
            // Nothing carrying a number reserved now left: it is given back (a resumed one never is).
            if (m_numero)
                marca([&] { DevolveNumeroEnvio(*m_numero); });
            return {FimEnvioNubrixel::DadosNaoEnviados, MensagemTransferencia(r, dados, true)};
        }
        if (r.codigo != 1 && r.retomadaRecusada) {
            const Decisao d = perguntaHistorico(
                dados, false,
                QStringLiteral("o servidor respondeu ") + TextoCodigoServidor(r.codigo, r.mensagem), fim);
            if (d == Decisao::Para)
                return fim;
        } else if (r.codigo != 1) {
            return {FimEnvioNubrixel::DadosNaoConfirmados, MensagemTransferencia(r, dados, true)};
        } else {
            // Confirmed: the record says so before anything else.
            if (!marca([&] { MarcaDadosEnviados(m_qual); }))
                return {FimEnvioNubrixel::Falhou, {}};
            m_envio.dadosEnviados = true;
            m_envio.emCurso = false;
        }
    }
    // Its backup copy and its removal (again, when that step was given up at an earlier press).
    if (QFileInfo(DirOrig + dados).isFile() && !marca([&] { ConcluiEnvioNubrixel(dados, false); }))
        return {FimEnvioNubrixel::Falhou, {}};
    // The zip, alone under its own name once its data file went.
    if (!zip.isEmpty() && !m_envio.zipConfirmado) {
        const Decisao d = retomaSemNome(zip, true, fim);
        if (d == Decisao::Para)
            return fim;
        for (int vez = 0; d != Decisao::Enviado && !m_envio.zipConfirmado; ++vez) {
            if (!marca([&] { MarcaEnvioEmCurso(m_qual); }))
                return {FimEnvioNubrixel::Falhou, {}};
            m_envio.emCurso = true;
            sArquivoEnvio = DirOrig + zip;
            const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), zip);
            if (r.codigo == 1) {
                if (!marca([&] { MarcaZipConfirmado(m_qual); }))
                    return {FimEnvioNubrixel::Falhou, {}};
                m_envio.zipConfirmado = true;
                m_envio.emCurso = false;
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
            if (!r.semConfirmacao) {
                try {
                    MarcaEnvioEmCurso(m_qual, false);
                } catch (const Erro&) {
                }
                m_envio.emCurso = false;
            }
            const QString texto =
                MensagemPDFsNaoEnviados(dados, zip, r.mensagem, m_origem, r.codigo, r.semConfirmacao);
            if (!QFileInfo(DirOrig + zip).isFile())
                return {FimEnvioNubrixel::PDFsNaoEnviados, texto, true};
            return {
                FimEnvioNubrixel::PDFsNaoEnviados,
                texto + QStringLiteral("\n\nO arquivo dos PDFs ") + Nome(zip) +
                    QStringLiteral(" continua registrado: ele irá sozinho, com o mesmo nome, na próxima ") +
                    (faturamento ? QStringLiteral("transmissão deste arquivo SMH.")
                                 : QStringLiteral("transmissão da lista."))};
        }
    }
    if (!zip.isEmpty() && QFileInfo(DirOrig + zip).isFile() &&
        !marca([&] { ConcluiEnvioNubrixel(zip, false); }))
        return {FimEnvioNubrixel::Falhou, {}};
    return {FimEnvioNubrixel::Enviado, m_notas.join(QStringLiteral("\n\n"))};
}

} // namespace zub
