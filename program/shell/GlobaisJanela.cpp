/*
 * Defines, with their starting values, the run-wide window globals that the header declares.
 */
#include "program/shell/GlobaisJanela.h"

namespace zub {

QString sSistema = QStringLiteral("ZUB");
quint32 lCorMascaraPasta = 0xFF00;
quint32 lCorMascaraAcao = 0xFF;
int iQtdJanelasPasta = 0;

} // namespace zub
