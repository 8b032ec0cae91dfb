// Where the program reads a provider's database, relative to the data folder (the folder of the
// configuration database): for each row of the configuration database, the folder "Cod" and the
// code as that row writes it (a registration writes six digits: "Cod000123"; an older row may
// write "123"), the file "ZubWin.Mdb" (else the one name of that folder that differs from it
// only in case). The one rule of the opening, the inclusion of a provider, the backup and its
// restore: a copy of a provider's database anywhere else ("Cod0000123/", a folder of a code no
// row holds) is never read by the program. Codes are compared as their digits without the
// leading zeros, whatever their length: the rule holds whatever a row writes.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace zub {

// The name of a provider's database, and of the template, in its folder.
inline const QString ArquivoBancoPrestador = QStringLiteral("ZubWin.Mdb");

// The registered providers by code (its digits without the leading zeros, CodigoDoNumero): the
// text (trimmed) of every row of the configuration database that holds the code, each naming a
// folder the opening reads ("000123" and "123").
using NumerosCadastrados = QMap<QString, QStringList>;

// The folder of the provider registered as `numero` (the text of the configuration database,
// trimmed): "Cod" + numero.
QString PastaDoNumero(const QString& numero);

// The code a row's text stands for, as its digits without the leading zeros (" 000123 ": "123";
// "000": "0"): digits only, any number of them, compared as digits and never converted to a
// number, so that whatever a row holds the rule holds too; nullopt for any other text.
std::optional<QString> CodigoDoNumero(const QString& numero);

// The folders, relative to the data folder, from which the program reads the database of the
// provider of code `codigo`, sorted: one per row that holds it; none for a code no row holds
// (the opening never reads a database of it).
QStringList PastasLidasDoCodigo(const QString& codigo, const NumerosCadastrados& cadastro);

// Whether `relativo` is shaped as a provider's database: two parts, a folder "Cod" followed by
// digits (any number of them) and the database's file name, both in any case
// ("cod0123/ZUBWIN.MDB"). Such a name is taken for a provider's database wherever it lies.
bool FormaDeBancoDePrestador(const QString& relativo);

// The code of a name shaped as a provider's database, as CodigoDoNumero gives it
// ("cod0123/ZUBWIN.MDB": "123"); nullopt for any other name.
std::optional<QString> CodigoDoBancoDePrestador(const QString& relativo);

// Whether `relativo` is a provider's database where the program reads it: shaped as one, in a
// folder PastasLidasDoCodigo gives for its code (spelled exactly so; the file's name in any case:
// which spelling is read, NomeLidoNaPasta says).
bool BancoNoLugarLido(const QString& relativo, const NumerosCadastrados& cadastro);

// Of the names of the files of one folder, the one the opening reads as the database of that
// folder: "ZubWin.Mdb" itself, else the first by name of those that differ from it only in case;
// empty when there is none.
QString NomeLidoNaPasta(const QStringList& nomes);

// The file the opening reads as the database of the folder `pasta`: `pasta` and the name
// NomeLidoNaPasta picks among its files, or "ZubWin.Mdb" when there is none.
QString ArquivoLidoNaPasta(const QString& pasta);

// Whether `relativo` is the template ("ZubWin.Mdb" in the data folder itself, in any case).
bool EhModeloPrestador(const QString& relativo);

} // namespace zub
