/*
 * Drives the sending of one billing file. EstradaFaturamento adapts the file to the EstradaEnvio
 * road that TransmiteEnvio runs, and TransmiteArquivoSMH maps the press's FimPressao outcome to a
 * FimTransmissaoArquivo. The road refuses through RecusaEstrada values in three stages: the folder
 * checks (ConferePastas), then the critique marker and three provider-code comparisons
 * (ConfereArquivo), then PDFs that are too large. The road builds every name from one date
 * captured when it is constructed. It builds the data file from the exact bytes handed to prepara,
 * and makes the dated backup copy only while the file's digest still matches. The free helpers
 * build the names and messages that other code compares against.
 */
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
#include "program/transmission/ContadorNubrixel.h"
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

// Zero-pads v on the left to n digits without cutting longer values: Digitos(7, 2) is "07",
// Digitos(1234, 6) is "001234", and Digitos(123, 2) stays "123".
QString Digitos(qint64 v, int n) {
    return QString::number(v).rightJustified(n, QLatin1Char('0'));
}

// Builds a refusal that holds only a message and its icon; its other members keep their default
// values, and ConfereArquivo spells out FimPressao::Travada where it needs that instead.
RecusaEstrada Recusada(const QString& texto, Icone icone = Icone::Nenhum) {
    return {{texto, icone}};
}

// The checks of the billing file before the client's: the folder it lies in.
std::optional<RecusaEstrada> ConferePastas(const QString& caminho) {
    // pastaSMH is upper-cased first, so "nubrixel" in any case and anywhere in the folder's path
    // is refused.
    if (pastaSMH.toUpper().contains(QLatin1String("NUBRIXEL")))
        return Recusada(
            QStringLiteral("Atenção, a pasta que você está utilizando para guardar os arquivos SMH, ") +
            pastaSMH + QStringLiteral(", não pode ser uma pasta do Nubrixel."));
    // A picked path that contains "zub08tmp/" lies in the work folder and is refused with the
    // critical icon.
    if (caminho.contains(QLatin1String("zub08tmp/")))
        return Recusada(QStringLiteral("O arquivo não pode estar na pasta ") + PastaTrabalhoDados(),
                        Icone::Critico);
    return std::nullopt;
}

// After the client's: the critique's marker vouching for the file as it is now, then the provider in
// its name, its header, the registration and the user code.
std::optional<RecusaEstrada> ConfereArquivo(const QString& caminho, const QString& pastaEscolha,
                                            const QString& rotina) {
    const QString tipo = sTipoArquivoTransmissao;
    // If no marker vouches for this file, or the kind has no prefix (any kind other than 035, 055,
    // 075 or 085), the road ends as Travada rather than as a plain refusal.
    if (!TemMarcadorCritica(pastaEscolha, tipo, caminho) || PrefixoTransmissao(tipo).isEmpty())
        return RecusaEstrada{{MensagemSemMarcador(tipo), Icone::Exclamacao}, FimPressao::Travada};
    // Takes the five characters before the extension of a name like SMH01234.035: the last nine
    // are "01234.035", and five from there give "01234".
    const QString codigoNome = caminho.mid(caminho.size() - 9, 5);
    QList<QByteArray> linhas;
    // A read failure goes to Tenta under the road's routine name; the empty refusal adds no box of
    // its own.
    if (!Tenta(rotina, [&] { linhas = DivideLinhas(LeArquivo(caminho)); }))
        return RecusaEstrada{};
    // linhaArquivo is shared state: it holds the header (the first line, decoded by DeCp1252), or
    // an empty string when the file has no lines.
    linhaArquivo = linhas.isEmpty() ? QString() : DeCp1252(linhas.first());
    const QString codigoCabecalho = FatiaTexto(linhaArquivo, natural::origem::Prestador);
    // First test: the code in the name against the last five characters of the header's code. A
    // header code of "01001234" gives right(5) = "01234", which matches SMH01234.035.
    if (codigoCabecalho.right(5) != codigoNome)
        return Recusada(
            QStringLiteral("O código de prestador no nome do arquivo SMH <") + codigoNome +
                QStringLiteral(
                    "> , é diferente do código de prestador informado no header (1a linha) do arquivo <") +
                codigoCabecalho.right(5) + QStringLiteral(">. A transmissão não foi efetuada."),
            Icone::Exclamacao);
    // Second test: the whole header code against the registration, with the type padded to 2
    // digits and the number to 6. Type 1 and number 1234 give "01001234".
    if (codigoCabecalho != Digitos(iTipoPrestador, 2) + Digitos(lNumeroPrestador, 6))
        return Recusada(
            QStringLiteral("O código de prestador informado no header (1a linha) do arquivo <") +
                codigoCabecalho.left(2) + QLatin1Char('/') + codigoCabecalho.right(5) +
                QStringLiteral(
                    "> , é diferente do código de prestador informado no cadastro do prestador no sistema "
                    "ZubWin (no menu 'Ferramentas'->'Manutenção de Prestador') <") +
                Digitos(iTipoPrestador, 2) + QLatin1Char('/') + Digitos(lNumeroPrestador, 5) +
                QStringLiteral(">. A transmissão não foi efetuada."),
            Icone::Exclamacao);
    // Third test: the first 8 characters of the user code sCodigoNubrixel must equal the header's
    // code. This refusal has no icon.
    if (sCodigoNubrixel.left(8) != codigoCabecalho)
        return Recusada(
            QStringLiteral("O código de prestador informado no header (1a linha) do arquivo <") +
            codigoCabecalho +
            QStringLiteral(
                "> , é diferente do informado nos 8 primeiros dígitos do código de usuário do Nubrixel <") +
            sCodigoNubrixel + QStringLiteral(">."));
    return std::nullopt;
}

// The billing file's road: its checks, its names, its conversion, its dated backup copy.
class EstradaFaturamento : public EstradaEnvio {
public:
    // m_hoje is read once here, so the data file name, the zip name and the backup copy share one
    // date even when the send runs past midnight.
    EstradaFaturamento(const QString& caminho, const QString& pastaEscolha)
        : m_caminho(caminho), m_pastaEscolha(pastaEscolha), m_hoje(relogio().hoje()) {}
    ListaEnvio lista() const override { return ListaEnvio::Faturamento; }
    QString caminho() const override { return m_caminho; }
    // rotina() is also the label under which ConfereArquivo and confereNovo hand their failures to
    // Tenta.
    QString rotina() const override { return QStringLiteral("cmdTransmitir_Click"); }
    QString rotinaPreparo() const override { return QStringLiteral("geraArquivoNatural"); }
    std::optional<RecusaEstrada> confereAntes() override { return ConferePastas(m_caminho); }
    std::optional<RecusaEstrada> confereDepois() override {
        return ConfereArquivo(m_caminho, m_pastaEscolha, rotina());
    }
    std::optional<RecusaEstrada> confereNovo() override {
        // A PDF larger than a zip carries stops the transmission before anything changes.
        QStringList grandes;
        // A failure while reading the file or checking its PDFs ends the road as Travada with no
        // text; an empty list lets the road go on.
        if (!Tenta(rotina(), [&] { grandes = PDFsGrandesDemais(VerificaArquivosPDF(m_caminho).caminhos); }))
            return RecusaEstrada{{}, FimPressao::Travada};
        if (!grandes.isEmpty())
            return Recusada(MensagemPDFsGrandesDemais(grandes, false), Icone::Exclamacao);
        return std::nullopt;
    }
    // Builds the pending send's names from one base. The data file is the kind's prefix + base +
    // "." + kind (SMHD + base + ".035" for kind 035), the zip is "SMHP" + base, and the cleaned
    // path is what deste matches later.
    EnvioPendente nomes(const QString& c) override {
        const QString base = BaseTransmissao(c, m_hoje);
        const QString prefixo = PrefixoTransmissao(sTipoArquivoTransmissao);
        return {c,
                prefixo + base + QLatin1Char('.') + sTipoArquivoTransmissao,
                QStringLiteral("SMHP") + base,
                QDir::cleanPath(m_caminho),
                {}};
    }
    // The data file made of the very bytes the record's digest was taken from, never of a second read.
    Preparo prepara(const EnvioPendente& e, const QByteArray& conteudo) override {
        // The name passed to geraArquivoNatural is the data name without its extension:
        // left(lastIndexOf('.')) cuts the name just before its last dot.
        Preparo p{PreparaPastasEnvio(), pegaNomeArquivo(m_caminho), {}};
        p.pdfs = geraArquivoNatural(m_caminho, p.pastas, p.dados, e.dados.left(e.dados.lastIndexOf('.')),
                                    &conteudo);
        return p;
    }
    bool guardaPDFs() const override { return true; }
    // The dated copy of the billing file sent (none when it changed since: it is not what went).
    void assenta(const EnvioPendente& e, const QByteArray& resumo) override {
        // Both tests must hold, so a file deleted since the send gets no copy either. The copy
        // goes into DirBackup under the dated name, with this send's counter.
        if (QFileInfo(m_caminho).isFile() && ResumoArquivo(m_caminho) == resumo)
            CopiaArquivo(m_caminho,
                         DirBackup + NomeCopiaSeguranca(pegaNomeArquivo(m_caminho), m_hoje, e.contador));
    }
    // nomes stored a cleaned path, so cleaning this one too lets one file spelled two ways (a/./b
    // and a/b) match.
    bool deste(const EnvioPendente& e) const override { return e.arquivoSMH == QDir::cleanPath(m_caminho); }

private:
    QString m_caminho, m_pastaEscolha;
    QDate m_hoje;
};

} // namespace

// Maps a kind to its four-letter prefix; ConfereArquivo treats an empty answer as a kind that
// cannot be sent.
QString PrefixoTransmissao(const QString& tipo) {
    if (tipo == QLatin1String("035"))
        return QStringLiteral("SMHD");
    if (tipo == QLatin1String("055"))
        return QStringLiteral("SMHA");
    if (tipo == QLatin1String("075") || tipo == QLatin1String("085"))
        return QStringLiteral("SMHC");
    return {};
}

// Drops the last four characters (".035") and puts them back after the date and the counter. The
// counter is zero-padded to 3 but never cut, so "1234" stays whole.
QString NomeCopiaSeguranca(const QString& nomeArquivo, const QDate& hoje, const QString& contador) {
    return nomeArquivo.left(nomeArquivo.size() - 4) + QLatin1Char('-') +
           hoje.toString(QStringLiteral("dd_MM_yy")) + QLatin1Char('-') +
           contador.rightJustified(3, QLatin1Char('0')) + nomeArquivo.right(4);
}

// With a three-character kind, 12 characters are "SMH" + five code characters + "." + kind. Only
// the "SMH" part ignores case.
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

// A plain substring test on the critique's message, in which case and accents count.
bool CriticaSemInconsistencias(const QString& mensagem) {
    return mensagem.contains(QStringLiteral("não apresenta inconsistências"));
}

FimTransmissaoArquivo TransmiteArquivoSMH(const QString& caminho, const QString& pastaEscolha,
                                          const std::function<void(bool)>& ocupado) {
    // The road lives on this stack frame for the whole call to TransmiteEnvio.
    EstradaFaturamento estrada(caminho, pastaEscolha);
    // Refusals become Recusada, Abandonada and Travada both become Falhou, and the data and PDF
    // outcomes pass through under the same names.
    switch (TransmiteEnvio(estrada, ocupado)) {
    case FimPressao::Recusada:
    case FimPressao::OutraLista: // never: the billing record holds the billing file's sends alone
        return FimTransmissaoArquivo::Recusada;
    case FimPressao::Abandonada:
    case FimPressao::Travada:
        return FimTransmissaoArquivo::Falhou;
    case FimPressao::DadosNaoEnviados:
        return FimTransmissaoArquivo::DadosNaoEnviados;
    case FimPressao::DadosNaoConfirmados:
        return FimTransmissaoArquivo::DadosNaoConfirmados;
    case FimPressao::PDFsNaoEnviados:
        return FimTransmissaoArquivo::PDFsNaoEnviados;
    case FimPressao::Enviada:
        break;
    }
    // Reached only from the Enviada case, since every other case returns.
    return FimTransmissaoArquivo::Enviada;
}

} // namespace zub
