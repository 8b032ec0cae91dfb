// The module Funcoes: the validation and formatting routines that every entry form and
// every billing-file critique relies on.
#pragma once

#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/rotinas/FuncoesNomes.h"
#include "program/core/rotinas/FuncoesNumeros.h"
#include "program/core/rotinas/FuncoesTexto.h"
