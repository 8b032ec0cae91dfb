// The module Funcoes: the validation and formatting routines that every entry form and
// every billing-file critique relies on.
#pragma once

#include "FuncoesDatas.h"
#include "FuncoesDigitos.h"
#include "FuncoesNomes.h"
#include "FuncoesNumeros.h"
#include "FuncoesTexto.h"
