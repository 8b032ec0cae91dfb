// The transmission of one billing file to the insurer: the names of the files sent (data file,
// zip of PDFs, backup copy), the checks of the file picked, and its road for the press of the send
// object (TransmiteEnvio): its checks, its names, the conversion to the transmission layout with the
// PDFs it copies, and the dated backup copy once every file went.
//
// Error style: the press shows every box (the road's refusals are words it returns); file failures
// go to the error window ("cmdTransmitir_Click", the conversion's "geraArquivoNatural").
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace zub {

// "SMHD" (035), "SMHA" (055), "SMHC" (075, 085); empty for any other kind.
QString PrefixoTransmissao(const QString& tipo);
// The backup copy's name: SMH01234.035 sent on 15/03/2024 with counter 7 is
// SMH01234-15_03_24-007.035.
QString NomeCopiaSeguranca(const QString& nomeArquivo, const QDate& hoje, const QString& contador);

// A picked name: 12 characters, "SMH" in any case, "." + kind at its end.
bool NomeArquivoTransmissaoValido(const QString& nome, const QString& tipo);
QString MensagemNomeInvalido(const QString& tipo);
// The critique's marker "CriticOK." + kind in `pasta` (any case of its letters), vouching for
// the billing file at `caminhoArquivo` as it is now: a marker of an earlier run, or of another
// file, means the file was not checked.
bool TemMarcadorCritica(const QString& pasta, const QString& tipo, const QString& caminhoArquivo);
QString MensagemSemMarcador(const QString& tipo);
// The outcome text of a clean critique holds this.
bool CriticaSemInconsistencias(const QString& mensagem);

enum class FimTransmissaoArquivo {
    Recusada,            // a check refused it before anything was sent (a pending transmission that
                         // cannot go on is told and forgotten here): Transmit may be pressed again
    DadosNaoEnviados,    // the library refused the data file before its transfer began (shown already,
                         // with its code): the number is given back and the same file may be sent again
    DadosNaoConfirmados, // the data file's send began and its end is unknown (the server may have
                         // it; told already): the number it carries stays spent; kept with its zip,
                         // the next transmission of the same file resumes it, or asks the server's
                         // history when it cannot (also when the history was out of reach at this one)
    Falhou,              // it stopped after the work began, before the sends or once the data file
                         // had gone (shown already): a new pick is needed
    PDFsNaoEnviados,     // the data file went, its zip of PDFs did not (refused, or the connection
                         // failed; told with both names and why): the zip stays recorded, and the next
                         // transmission of the same file sends it alone (unless the library moved it
                         // away with the server's refusal: then told and settled)
    Enviada,
};

// Transmits the billing file `caminho` (picked from `pastaEscolha`, validated just before, its
// marker there) of kind sTipoArquivoTransmissao, the sends run by EnvioNubrixel. A recorded send whose
// every file the server confirmed is told and settled (Enviada for this very file); one whose data
// file the history does not list is told and the file goes at once as a new send. `ocupado` is told when the
// busy state begins (true) and ends (false).
FimTransmissaoArquivo TransmiteArquivoSMH(const QString& caminho, const QString& pastaEscolha,
                                          const std::function<void(bool)>& ocupado = {});

} // namespace zub
