// Where the transmission library's settings (the document-exchange server's address and port,
// and the keys it must share with the server) come from: the file "qnt500.conf" that the
// insurer delivers, in the program folder, or the file the environment variable QNT500_CONFIG
// names. A missing or bad file is told once, with its path and what to do.
#pragma once

#include <QString>

namespace zub {

inline constexpr const char* NomeConfiguracaoQnt500 = "qnt500.conf";

// QNT500_CONFIG when it is set, else "qnt500.conf" in the program folder.
QString CaminhoConfiguracaoQnt500();

// Hands the path to the library, which reads and checks the file at once. True when it is good.
bool CarregaConfiguracaoQnt500();

// What the user reads when the settings are missing or bad: the path, the library's reason
// (`detalhe`; the last one when empty) and what to do.
QString AvisoConfiguracaoQnt500(const QString& detalhe = {});

// The first part of that notice: what is wrong with the file, its path and which file goes there.
QString SituacaoConfiguracaoQnt500(const QString& detalhe = {});

// For a caller that tells the user in its own words (a new provider's registration): empty when
// the settings are good; otherwise what is wrong and what to do (SituacaoConfiguracaoQnt500),
// and the notice counts as told: the registration and validation that follow say nothing more.
QString TomaAvisoConfiguracaoQnt500();

// Start-up and every new registration with the library: loads the settings; when they are
// missing or bad, tells the user once in the run (later calls stay silent). True when good.
bool VerificaConfiguracaoQnt500();

// True once after VerificaConfiguracaoQnt500 told the user: the validation that follows the
// notice (the same start-up) says nothing more. Any later one tells the user again.
bool ConsomeAvisoConfiguracaoQnt500();

// Forgets that the user was told (tests).
void ReiniciaAvisoConfiguracaoQnt500();

} // namespace zub
