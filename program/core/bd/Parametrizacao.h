// Lookups in the parametrisation tables of the configuration database: which provider type
// may bill which record type with which document (TipoPrestador), the numeric settings per
// record type (Geral) and the code lists per record type (ConfigDados).
#pragma once

#include <QString>

namespace zub {

// True when provider type `codigo` may bill record type `tr` (0: any of 25, 35, 55, 75, 85)
// with the document `documento` (longer than 11 digits, trimmed: a CNPJ; else a CPF).
// Raises its errors; an unknown record type raises 3078.
bool ValidaTipo(int tr, const QString& documento, const QString& codigo);
// The Valor of setting `campo` of record type `tr`; 0 without a row, and after an error
// the user gave up on.
int fValidade(int tr, const QString& campo);
// The codes of list `descrDado` of record type `tr` ("Valor - Descricao", or the bare
// Valor), separated by character 128; only active ones when `soAtivos` is nonzero. Empty
// without rows and after an error the user gave up on.
QString ListaDado(int tr, const QString& descrDado, int soAtivos);
// The code-list test of the entry forms and the file critiques: `codigo` counts as found when
// its text occurs anywhere in `lista` (the text ListaDado returns; exact case, a plain
// substring search from the first character), except that an empty or all-blank code is never
// found.
bool CodigoNaLista(const QString& lista, const QString& codigo);

} // namespace zub
