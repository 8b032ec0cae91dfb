// Where the program reads a provider's database, relative to the data folder (the folder of the
// configuration database): the folder "Cod" and the provider's code as the configuration
// database writes it (a registration writes six digits: "Cod000123"), the file "ZubWin.Mdb"
// (else the one name of that folder that differs from it only in case). The one rule of the
// opening, the inclusion of a provider, the backup and its restore: a copy of a provider's
// database anywhere else ("Cod123/", "Cod0000123/", "Cod12345/") is never read by the program.
#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace zub {

// The name of a provider's database, and of the template, in its folder.
inline const QString ArquivoBancoPrestador = QStringLiteral("ZubWin.Mdb");

// The folder of the provider registered as `numero` (the text of the configuration database,
// trimmed): "Cod" + numero.
QString PastaDoNumero(const QString& numero);

// The code as a registration writes it: six digits ("000123").
QString NumeroDeCadastro(qint64 codigo);

// The folder, relative to the data folder, from which the program reads the database of the
// provider of code `codigo`: by the code as `cadastro` (code -> the configuration database's
// text) writes it, or, for a provider not registered, as its registration would write it.
QString PastaLidaDoCodigo(qint64 codigo, const QMap<qint64, QString>& cadastro);

// The code of a name shaped as a provider's database: two parts, a folder "Cod" followed by one
// to nine digits and the database's file name, both in any case ("cod0123/ZUBWIN.MDB": 123);
// nullopt for any other name. Such a name is taken for a provider's database wherever it lies.
std::optional<qint64> CodigoDoBancoDePrestador(const QString& relativo);

// Whether `relativo` is a provider's database where the program reads it: shaped as one, in the
// folder PastaLidaDoCodigo gives for its code (spelled exactly so; the file's name in any case).
bool BancoNoLugarLido(const QString& relativo, const QMap<qint64, QString>& cadastro);

// Whether `relativo` is the template ("ZubWin.Mdb" in the data folder itself, in any case).
bool EhModeloPrestador(const QString& relativo);

} // namespace zub
