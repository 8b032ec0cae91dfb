#!/usr/bin/env bash
# Checks the C++ files against .clang-format.
#   scripts/verifica-formato.sh            every .cpp/.h of the tree (what CI runs): the tracked
#                                          ones in a git checkout, else every one found under the
#                                          tree (build folders and hidden folders left out)
#   scripts/verifica-formato.sh <commit>   only the files changed since <commit> (a git checkout)
#   scripts/verifica-formato.sh --corrige [<commit>]   formats them in place instead
#   scripts/verifica-formato.sh --prova    runs a copy of this check on small trees outside git and
#                                          fails unless it refuses a planted fault in each
# A whole tree without a single C++ file is no tree of this project: that fails too.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--prova" ]; then
    prova=$(mktemp -d "${TMPDIR:-/tmp}/verifica-formato.XXXXXX")
    trap 'rm -rf "$prova"' EXIT
    falhou=0
    # arvore <name>: a tree outside git with this check, the format file and two well-formed files.
    arvore() {
        local r="$prova/$1"
        mkdir -p "$r/scripts" "$r/modulo/tests"
        cp scripts/verifica-formato.sh "$r/scripts/"
        cp .clang-format "$r/"
        printf 'int Um() {\n    return 1;\n}\n' >"$r/modulo/Um.cpp"
        printf '#pragma once\n\nint Um();\n' >"$r/modulo/tests/Um.h"
        echo "$r"
    }
    # espera <name> <0|1> <text> <tree>: the check run on the tree ends as told and says the text.
    espera() {
        local saida codigo=0
        saida=$("$4/scripts/verifica-formato.sh" 2>&1) || codigo=$?
        if { [ "$2" = 0 ] && [ $codigo -ne 0 ]; } || { [ "$2" = 1 ] && [ $codigo -eq 0 ]; } ||
            ! grep -qF -- "$3" <<<"$saida"; then
            echo "verifica-formato --prova: $1: expected exit $2 and \"$3\", got exit $codigo: $saida" >&2
            falhou=1
        fi
    }
    espera "a tree outside git, well formed" 0 "2 files follow" "$(arvore bom)"
    r=$(arvore mal-formado)
    printf 'int  Dois( ){return 2;}\n' >"$r/modulo/Dois.cpp"
    espera "a badly formed file outside git" 1 "modulo/Dois.cpp" "$r"
    r=$(arvore em-build)
    mkdir -p "$r/build/ci/gerado" "$r/.oculta"
    printf 'int  Tres( ){return 3;}\n' | tee "$r/build/ci/gerado/Tres.cpp" >"$r/.oculta/Tres.h"
    espera "build and hidden folders left out" 0 "2 files follow" "$r"
    r=$(arvore vazia)
    rm -r "$r/modulo"
    espera "a tree without C++ files" 1 "no C++ files" "$r"
    [ $falhou -eq 0 ] || exit 1
    echo "verifica-formato --prova: each planted fault refused"
    exit 0
fi
corrige=0
if [ "${1:-}" = "--corrige" ]; then corrige=1; shift; fi
# A git checkout of this very tree (not a copy of it lying inside another repository).
emGit=0
if topo=$(git rev-parse --show-toplevel 2>/dev/null) && [ "$topo" -ef . ]; then emGit=1; fi
if [ $# -gt 0 ]; then
    [ $emGit -eq 1 ] || { echo "verifica-formato: the files changed since $1 need a git checkout" >&2; exit 1; }
    mapfile -t arquivos < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.cpp' '*.h')
    [ ${#arquivos[@]} -gt 0 ] || { echo "verifica-formato: no C++ file changed since $1"; exit 0; }
elif [ $emGit -eq 1 ]; then
    mapfile -t arquivos < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t arquivos < <(find . \( -name 'build' -o -name 'build-*' -o -name '.?*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)
fi
if [ ${#arquivos[@]} -eq 0 ]; then
    echo "verifica-formato: no C++ files found in $PWD: not a tree of this project" >&2
    exit 1
fi
if [ $corrige -eq 1 ]; then
    clang-format -i "${arquivos[@]}"
    echo "verifica-formato: formatted ${#arquivos[@]} files"
    exit 0
fi
erros=$(mktemp "${TMPDIR:-/tmp}/verifica-formato.XXXXXX")
if ! clang-format --dry-run -Werror "${arquivos[@]}" 2>"$erros"; then
    grep -E '^[^ ].*(warning|error):' "$erros" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    rm -f "$erros"
    echo "verifica-formato: the files above differ from .clang-format (scripts/verifica-formato.sh --corrige)" >&2
    exit 1
fi
rm -f "$erros"
echo "verifica-formato: ${#arquivos[@]} files follow .clang-format"
