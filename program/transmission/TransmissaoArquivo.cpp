#include "program/transmission/TransmissaoArquivo.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/LayoutNatural.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/VerificacaoPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zub {

namespace {

void Aviso(const QString& t) {
    MsgBox(t, Botoes::OK, Icone::Exclamacao);
}
void Erro_(const QString& t) {
    MsgBox(t, Botoes::OK, Icone::Critico);
}

QString Digitos(qint64 v, int n) {
    return QString::number(v).rightJustified(n, QLatin1Char('0'));
}

void Copia(const QString& de, const QString& para) {
    if (QFile::exists(para) && !QFile::remove(para))
        LancaErro(erros::AcessoNegado, para);
    if (!QFile::copy(de, para))
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível copiar o arquivo ") + de +
                                            QStringLiteral(" para ") + para);
}

// The PDFs of the zip just built; none when the billing file cannot be read again (the zip is then
// resumed as it is).
QList<PDFPendente> PDFsDoZipSemErro(const QString& caminho) {
    try {
        return PDFsDoZip(caminho);
    } catch (const Erro&) {
        return {};
    }
}

// The zip of a resumed transmission made ready: one whose send had begun goes on as it was; one not
// begun is built again from the PDFs as they are now (none larger than a zip carries, none missing) and
// recorded as built. Either way the clerk hears of a PDF replaced or deleted since. False when it stops
// (told already): the send stays recorded for the next press.
bool PreparaZipRetomado(EnvioPendente& pendente, const QString& caminho, const QString& rotina) {
    // The zip's call begun and its end unknown: it goes on as it was (or its end is asked).
    const bool zipEmCurso = pendente.dadosEnviados && pendente.emCurso;
    if (!pendente.zip.isEmpty() && !pendente.pdfs.isEmpty()) {
        // A zip whose send had begun goes on as it was; one not begun is built again from the
        // PDFs as they are now, none larger than a zip carries. Either way the clerk hears of a PDF
        // replaced or deleted since.
        const bool refaz = !zipEmCurso && ReinicioGuardado(pendente.zip).isEmpty();
        if (refaz) {
            QStringList caminhos;
            for (const PDFPendente& p : pendente.pdfs)
                caminhos << caminhoPDF + p.origem;
            if (const QStringList grandes = PDFsGrandesDemais(caminhos); !grandes.isEmpty()) {
                Aviso(MensagemPDFsGrandesDemais(grandes, true));
                return false;
            }
        }
        const QStringList mudados = PDFsMudados(pendente);
        if (refaz) {
            // A zip that cannot carry every PDF the billing file names is not sent, as a new
            // transmission would not be: the send stays recorded for the next press.
            const QStringList ausentes = PDFsAusentes(pendente);
            if (!ausentes.isEmpty()) {
                Aviso(QStringLiteral("Os PDFs abaixo, indicados no arquivo SMH, não foram encontrados em ") +
                      caminhoPDF +
                      QStringLiteral(". A transmissão interrompida continuará quando eles estiverem lá "
                                     "(confira a pasta dos PDFs em 'Ferramentas' -> 'Opções'):\n\n") +
                      ausentes.join(QLatin1Char('\n')));
                return false;
            }
            int codigo = 0;
            if (!Tenta(rotina, [&] { codigo = RefazZipPendente(pendente); }))
                return false;
            if (codigo != 0) {
                Erro_(QStringLiteral("Erro ") + QString::number(codigo) +
                      QStringLiteral(" ao compactar os arquivos PDF, em ") + DirOrig + pendente.zip +
                      QLatin1Char('.'));
                return false;
            }
            // The record follows the zip as it was built again.
            if (!Tenta(rotina, [&] { GuardaEnvioPendente(caminho, pendente); }))
                return false;
            if (!mudados.isEmpty())
                Aviso(QStringLiteral("Os PDFs abaixo mudaram desde a transmissão interrompida; o arquivo dos "
                                     "PDFs foi gerado de novo com eles como estão agora (um PDF apagado não "
                                     "vai nele):\n\n") +
                      mudados.join(QLatin1Char('\n')));
        } else if (!mudados.isEmpty()) {
            Aviso(QStringLiteral("O envio do arquivo dos PDFs <") + pendente.zip +
                  QStringLiteral("> já tinha começado e continuará como foi gerado na transmissão "
                                 "interrompida, sem os PDFs abaixo como estão agora:\n\n") +
                  mudados.join(QLatin1Char('\n')));
        }
    }
    return true;
}

} // namespace

QString PrefixoTransmissao(const QString& tipo) {
    if (tipo == QLatin1String("035"))
        return QStringLiteral("SMHD");
    if (tipo == QLatin1String("055"))
        return QStringLiteral("SMHA");
    if (tipo == QLatin1String("075") || tipo == QLatin1String("085"))
        return QStringLiteral("SMHC");
    return {};
}

QString BaseTransmissao(const QString& contador, const QDate& hoje) {
    return sCodigoUsuarioPadrao + sCodigoNubrixel + contador.rightJustified(3, QLatin1Char('0')) +
           hoje.toString(QStringLiteral("ddMMyy"));
}

QString NomeCopiaSeguranca(const QString& nomeArquivo, const QDate& hoje, const QString& contador) {
    return nomeArquivo.left(nomeArquivo.size() - 4) + QLatin1Char('-') +
           hoje.toString(QStringLiteral("dd_MM_yy")) + QLatin1Char('-') +
           contador.rightJustified(3, QLatin1Char('0')) + nomeArquivo.right(4);
}

bool NomeArquivoTransmissaoValido(const QString& nome, const QString& tipo) {
    return nome.size() == 12 && nome.left(3).toUpper() == QLatin1String("SMH") &&
           nome.right(4) == QLatin1Char('.') + tipo;
}

QString MensagemNomeInvalido(const QString& tipo) {
    return QStringLiteral(
               "O nome do arquivo selecionado não está no formato correto. O nome do arquivo deve ser "
               "SMHxxxxx.") +
           tipo + QStringLiteral(", onde xxxxx é o código do prestador com 5 posições.");
}

bool TemMarcadorCritica(const QString& pasta, const QString& tipo, const QString& caminhoArquivo) {
    return MarcadorValeParaArquivo(pasta, tipo, caminhoArquivo);
}

QString MensagemSemMarcador(const QString& tipo) {
    return QStringLiteral("Não foi localizado o arquivo 'CriticOK.") + tipo +
           QStringLiteral("', você deve passar a crítica no arquivo antes da transmissão, no menu "
                          "'Ferramentas'->'Crítica de Arquivo'");
}

bool CriticaSemInconsistencias(const QString& mensagem) {
    return mensagem.contains(QStringLiteral("não apresenta inconsistências"));
}

FimTransmissaoArquivo TransmiteArquivoSMH(const QString& caminho, const QString& pastaEscolha,
                                          const std::function<void(bool)>& ocupado) {
    const QString rotina = QStringLiteral("cmdTransmitir_Click");
    const QString tipo = sTipoArquivoTransmissao;
    // 3. The billing-file folder.
    if (pastaSMH.toUpper().contains(QLatin1String("NUBRIXEL"))) {
        MsgBox(QStringLiteral("Atenção, a pasta que você está utilizando para guardar os arquivos SMH, ") +
               pastaSMH + QStringLiteral(", não pode ser uma pasta do Nubrixel."));
        return FimTransmissaoArquivo::Recusada;
    }
    // 6-8 and 4. Where the file lies, the client's folder and its parameter file.
    if (caminho.contains(QLatin1String("zub08tmp/"))) {
        Erro_(QStringLiteral("O arquivo não pode estar na pasta ") + PastaTrabalhoDados());
        return FimTransmissaoArquivo::Recusada;
    }
    if (!ExistePasta(caminhoNubrixel)) {
        MsgBox(QStringLiteral("A pasta ") + caminhoNubrixel +
                   QStringLiteral(
                       " não existe. Você deve instalar o programa Nubrixel, e depois informar no ZubWin o "
                       "local da instalação, no menu 'Ferramentas -> Laudos Online -> Configuração'."),
               Botoes::OK, Icone::Informacao);
        return FimTransmissaoArquivo::Recusada;
    }
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    if (!ExisteArquivo(parametros)) {
        Erro_(QStringLiteral("O arquivo de parâmetros do Nubrixel não foi localizado. Arquivo: ") +
              parametros + QLatin1Char('.'));
        return FimTransmissaoArquivo::Recusada;
    }
    // The consistency test reads the file: it runs once the folder and the file are known to be there.
    if (!testaIntegridadeArquivoXML(parametros))
        return FimTransmissaoArquivo::Recusada;
    if (!PastaEnvioValida()) {
        Erro_(MensagemPastaEnvioInvalida());
        return FimTransmissaoArquivo::Recusada;
    }
    // Only a file validated just now, with its marker beside it vouching for it.
    if (!TemMarcadorCritica(pastaEscolha, tipo, caminho) || PrefixoTransmissao(tipo).isEmpty()) {
        Aviso(MensagemSemMarcador(tipo));
        return FimTransmissaoArquivo::Falhou;
    }
    // 9-12. The provider in the name, the header, the registration and the user code.
    const QString codigoNome = caminho.mid(caminho.size() - 9, 5);
    QList<QByteArray> linhas;
    if (!Tenta(rotina, [&] { linhas = DivideLinhas(LeArquivo(caminho)); }))
        return FimTransmissaoArquivo::Recusada;
    linhaArquivo = linhas.isEmpty() ? QString() : DeCp1252(linhas.first());
    const QString codigoCabecalho = FatiaTexto(linhaArquivo, natural::origem::Prestador);
    if (codigoCabecalho.right(5) != codigoNome) {
        Aviso(QStringLiteral("O código de prestador no nome do arquivo SMH <") + codigoNome +
              QStringLiteral(
                  "> , é diferente do código de prestador informado no header (1a linha) do arquivo <") +
              codigoCabecalho.right(5) + QStringLiteral(">. A transmissão não foi efetuada."));
        return FimTransmissaoArquivo::Recusada;
    }
    if (codigoCabecalho != Digitos(iTipoPrestador, 2) + Digitos(lNumeroPrestador, 6)) {
        Aviso(QStringLiteral("O código de prestador informado no header (1a linha) do arquivo <") +
              codigoCabecalho.left(2) + QLatin1Char('/') + codigoCabecalho.right(5) +
              QStringLiteral(
                  "> , é diferente do código de prestador informado no cadastro do prestador no sistema "
                  "ZubWin (no menu 'Ferramentas'->'Manutenção de Prestador') <") +
              Digitos(iTipoPrestador, 2) + QLatin1Char('/') + Digitos(lNumeroPrestador, 5) +
              QStringLiteral(">. A transmissão não foi efetuada."));
        return FimTransmissaoArquivo::Recusada;
    }
    if (sCodigoNubrixel.left(8) != codigoCabecalho) {
        MsgBox(
            QStringLiteral("O código de prestador informado no header (1a linha) do arquivo <") +
            codigoCabecalho +
            QStringLiteral(
                "> , é diferente do informado nos 8 primeiros dígitos do código de usuário do Nubrixel <") +
            sCodigoNubrixel + QStringLiteral(">."));
        return FimTransmissaoArquivo::Recusada;
    }
    // A transmission of this very file whose end was unknown goes on with the files it prepared;
    // one that cannot go on (or a record that cannot be read) is told, then forgotten: the next
    // press decides with that.
    auto passo = [&](auto&& f) { return Tenta(rotina, f); };
    EnvioNubrixel envio(
        RegistroEnvio::Faturamento, [&](const std::function<void()>& f) { return passo(f); }, caminho);
    const EnvioNubrixel::Exame exame = envio.examina();
    if (exame.caso == EnvioNubrixel::Exame::Bloqueado) {
        Aviso(exame.texto);
        return FimTransmissaoArquivo::Recusada;
    }
    if (exame.caso == EnvioNubrixel::Exame::Perdido) {
        Aviso(exame.texto);
        envio.encerra();
        return FimTransmissaoArquivo::Recusada;
    }
    const bool retoma = exame.caso == EnvioNubrixel::Exame::Retoma;
    const QDate hoje = relogio().hoje();
    const QString nomeArquivo = pegaNomeArquivo(caminho);
    if (exame.caso == EnvioNubrixel::Exame::Confirmado) {
        // Confirmed by the server before the program ended (its box up, or its backup copy cut): told
        // as it was, then settled. The backup copy is made again for this very file.
        const bool deste = envio.envio().arquivoSMH == QDir::cleanPath(caminho);
        if (deste && !passo([&] {
                Copia(caminho, DirBackup + NomeCopiaSeguranca(nomeArquivo, hoje, envio.contador()));
            }))
            return FimTransmissaoArquivo::Falhou;
        MsgBox(exame.texto);
        if (!envio.encerra())
            return FimTransmissaoArquivo::Falhou;
        return deste ? FimTransmissaoArquivo::Enviada : FimTransmissaoArquivo::Recusada;
    }
    if (ocupado)
        ocupado(true);
    auto termina = [&](FimTransmissaoArquivo fim) {
        if (ocupado)
            ocupado(false);
        return fim;
    };
    const QString prefixo = PrefixoTransmissao(tipo);
    // 13-14. The number: a resumed transmission keeps the one its data file carries; a new one
    // reserves the next on disk, with the record of what it will send, before anything is prepared.
    if (!retoma) {
        // A PDF larger than a zip carries stops the transmission before anything changes.
        QStringList grandes;
        if (!passo([&] { grandes = PDFsGrandesDemais(VerificaArquivosPDF(caminho).caminhos); }))
            return termina(FimTransmissaoArquivo::Falhou);
        if (!grandes.isEmpty()) {
            Aviso(MensagemPDFsGrandesDemais(grandes, false));
            return termina(FimTransmissaoArquivo::Recusada);
        }
        // 15. The outgoing folder (only the program's own files go).
        if (!passo([] { LimpaPastaCliente(DirOrig); }))
            return termina(FimTransmissaoArquivo::Falhou);
        if (!envio.reserva([&](const QString& c) {
                const QString base = BaseTransmissao(c, hoje);
                return EnvioPendente{c,
                                     prefixo + base + QLatin1Char('.') + tipo,
                                     QStringLiteral("SMHP") + base,
                                     QDir::cleanPath(caminho),
                                     {}};
            })) {
            if (!envio.recusa().isEmpty())
                Aviso(envio.recusa());
            return termina(FimTransmissaoArquivo::Falhou);
        }
    }
    const QString contador = envio.contador();
    // Before the data file's send, nothing carrying the number left: it is given back.
    auto devolve = [&] {
        envio.devolve();
        return termina(FimTransmissaoArquivo::Falhou);
    };
    if (retoma) {
        if (!PreparaZipRetomado(envio.envio(), caminho, rotina))
            return termina(FimTransmissaoArquivo::Falhou);
        sListaArquivosPDF = envio.envio().zip.isEmpty() ? QString() : DirOrig + envio.envio().zip;
    } else {
        const QString base = BaseTransmissao(contador, hoje);
        const QString convertido = PastaTrabalhoDados() + nomeArquivo;
        // 18-19. The conversion, then the PDF copies it made.
        if (!Tenta(QStringLiteral("geraArquivoNatural"),
                   [&] { geraArquivoNatural(caminho, convertido, prefixo + base); }))
            return devolve();
        if (!passo([] { ListaArquivosPDFTemp(); }))
            return devolve();
        // 20-22. The data file and the zip in the outgoing folder.
        if (QFileInfo::exists(DirOrig + prefixo + base)) {
            Erro_(QStringLiteral("O arquivo que seria gerado para transmissão tem o nome '") + DirOrig +
                  prefixo + base + QStringLiteral("', porém este arquivo já existe."));
            return devolve();
        }
        const QString envioDados = DirOrig + prefixo + base + QLatin1Char('.') + tipo;
        if (!passo([&] { Copia(convertido, envioDados); }))
            return devolve();
        const QString zip = DirOrig + QStringLiteral("SMHP") + base;
        if (!sListaArquivosPDF.isEmpty()) {
            const int codigo = CompactaArquivos(sListaArquivosPDF.split(QLatin1Char('\r')), zip);
            if (codigo != 0) {
                Erro_(QStringLiteral("Erro ") + QString::number(codigo) +
                      QStringLiteral(" ao compactar os arquivos PDF, em ") + zip + QLatin1Char('.'));
                return devolve();
            }
        }
        // The record as the files are: the zip, if any, and the PDFs it holds.
        EnvioPendente pendente{
            contador, pegaNomeArquivo(envioDados), QString(), QDir::cleanPath(caminho), {}};
        if (!sListaArquivosPDF.isEmpty()) {
            pendente.zip = pegaNomeArquivo(zip);
            pendente.pdfs = PDFsDoZipSemErro(caminho);
        }
        if (!envio.guarda(pendente))
            return devolve();
    }
    // 23-24. The sends, data file first, under the number already on disk, each marked in flight
    // before its call and confirmed after it. What follows a send (its backup copy, its removal) is
    // the step that the error window's "Repetir" runs again.
    const QString nomeDados = envio.envio().dados;
    const QString nomeZip = envio.envio().zip;
    // A resume whose data file went already sends its zip alone.
    const bool soZip = retoma && envio.envio().dadosEnviados;
    const FimEnvioNubrixel fim = envio.envia();
    switch (fim.caso) {
    case FimEnvioNubrixel::Enviado:
        break;
    case FimEnvioNubrixel::DadosNaoEnviados:
        // Refused before its transfer began: a number reserved now was given back.
        Ampulheta(false);
        MsgBox(fim.texto);
        return termina(FimTransmissaoArquivo::DadosNaoEnviados);
    case FimEnvioNubrixel::DadosNaoConfirmados:
        Ampulheta(false);
        MsgBox(fim.texto);
        return termina(FimTransmissaoArquivo::DadosNaoConfirmados);
    case FimEnvioNubrixel::PDFsNaoEnviados:
        Ampulheta(false);
        MsgBox(fim.texto, Botoes::OK, Icone::Exclamacao);
        if (fim.encerra)
            envio.encerra();
        return termina(FimTransmissaoArquivo::PDFsNaoEnviados);
    case FimEnvioNubrixel::EnvioNovo:
        // The server has not the data file: told, then the billing file goes as a new send.
        Ampulheta(false);
        MsgBox(fim.texto);
        termina(FimTransmissaoArquivo::Recusada);
        return TransmiteArquivoSMH(caminho, pastaEscolha, ocupado);
    case FimEnvioNubrixel::Falhou:
        return termina(FimTransmissaoArquivo::Falhou);
    }
    // 25. The dated backup copy of the billing file itself, then the send is told and settled. The
    // record says every file was confirmed: a program ended while the box is up leaves it, and the
    // next press tells what happened.
    if (!passo([&] { Copia(caminho, DirBackup + NomeCopiaSeguranca(nomeArquivo, hoje, contador)); }))
        return termina(FimTransmissaoArquivo::Falhou);
    QString texto = soZip ? MensagemTransmitidos(nomeZip, {}) : MensagemTransmitidos(nomeDados, nomeZip);
    if (!fim.texto.isEmpty())
        texto = fim.texto + QStringLiteral("\n\n") + texto;
    MsgBox(texto);
    if (!envio.encerra())
        return termina(FimTransmissaoArquivo::Falhou);
    return termina(FimTransmissaoArquivo::Enviada);
}

} // namespace zub
