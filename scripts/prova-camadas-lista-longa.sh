#!/usr/bin/env bash
# The layer check over awkward lists of logic sources; for each, the check must pass the clean
# sources and the proof must still plant its include and refuse it:
# - a list longer than a pipe holds (the proof must not die of a broken pipe while it picks
#   its file);
# - a list whose last source has no header beside it (the status of the last file must not
#   fail the list).
#   prova-camadas-lista-longa.sh <verifica-camadas.sh> <Qt include folder>...
set -euo pipefail
verifica="$1"; shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# lista <folder> <count> <with headers: 1|0>: makes the sources and prints the list file.
lista() {
    local pasta="$tmp/$1" n="$2" comCabecalho="$3" nomes=() f
    mkdir "$pasta"
    for i in $(seq 1 "$n"); do
        f="fonte_logica_de_um_subsistema_com_nome_bem_comprido_$i"
        echo '#include <QString>' >"$pasta/$f.cpp"
        [ "$comCabecalho" = 1 ] && echo '#pragma once' >"$pasta/$f.h"
        nomes+=("$f.cpp")
    done
    (IFS=$'\t'; echo "$pasta"$'\t'"${nomes[*]}") >"$pasta.txt"
    echo "$pasta.txt"
}

for l in "$(lista longa 400 1)" "$(lista sem_cabecalho 2 0)"; do
    "$verifica" "$l" "$@"
    "$verifica" --prova "$l" "$@"
done
