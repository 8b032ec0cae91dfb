// The program's thin layer over SQLite: the workspace (one connection) in which the
// configuration database is the main file and the provider database is attached, so that one
// transaction spans both; statements with bound parameters only; recordsets with typed
// getters; transactions that roll back unless confirmed.
//
// Error style: every failure raises zub::Erro with the program's database error numbers
// (3024 missing file, 3049 damaged file, 3045/3051 exclusive use, 3078 missing table or
// column, 3022 duplicate key, ...). Every statement the program runs is written into
// `ultimoSQL` before it runs, with its parameters shown in place and secrets masked.
//
// Table and column names never come from outside: callers build SQL text only from names
// fixed in the code and pass every value as a parameter ('?').
#pragma once

#include "program/core/bd/Banco.h"
#include "program/core/bd/Coluna.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Consulta.h"
#include "program/core/bd/ErrosBanco.h"
#include "program/core/bd/Espaco.h"
#include "program/core/bd/Linha.h"
#include "program/core/bd/Transacao.h"
#include "program/core/bd/Valor.h"
