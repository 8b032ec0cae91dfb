// The summary of a billing file read straight from the diskette drive: which of the drive's
// files are billing files, and the texts the summary route shows.
//
// Error style: ArquivosDisquete raises zub::Erro 71 when the drive's folder cannot be read (no
// diskette, drive not ready); the rest raises nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The name of the diskette file chosen for the summary (empty: none). The list form of the
// billing-file reports sets it on OK and empties it on Cancelar.
extern QString sArquivoDisquete;

// The diskette drive's folder: the setting "Disquete/Pasta", by default "/media/floppy".
QString PastaDisquete();

// A billing file: its last three characters, upper-cased, are "TXT", "025", "035", "055",
// "075" or "085", and the whole name, upper-cased, is not a critique marker ("CRITICOK.025" ...).
bool ArquivoFaturamentoAceito(const QString& nome);
// The billing files of the folder (files of its root only), in the order the file system gives
// them. Raises zub::Erro 71 when the folder does not exist or cannot be read.
QStringList ArquivosDisquete(const QString& pasta);

inline const QString TextoDisqueteVazio = QStringLiteral(
    "O disquete está vazio ou não contém arquivos com extensão: 025-Consulta Médica, txt,035-Atendimento "
    "Complementar, 055-Pronto Atendimento, 075-Conta Hospitalar ou 085-Conta Ambulatorial.");
// The message of a failure of the diskette route.
QString TextoFalhaDisquete(int numero, const QString& descricao);

} // namespace zub
