#!/usr/bin/env bash
# The note files and the bill files stand side by side on the billing-file core
# (program/arquivos): nothing under program/billfiles includes or links anything of
# program/notefiles, and nothing under program/notefiles anything of program/billfiles. What
# both need goes down into program/arquivos; a test of both kinds at once goes above them
# (program/app/tests/).
#   verifica-arquivos-separados.sh [root]          lists each include or link that crosses; exits 1 when any
#   verifica-arquivos-separados.sh --prova [root]  plants a crossing include or link in a copy of the
#                                                  two folders, one at a time, and fails unless each is found
set -euo pipefail

prova=0
if [ "${1:-}" = "--prova" ]; then prova=1; shift; fi
raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# Prints what in `de` reaches `para`; answers 1 when anything does.
cruza() { # <root> <de> <para>
    local r="$1" de="$2" para="$3" achou=0
    [ -d "$r/program/$de" ] || return 0
    # An include naming the other's folder, from the root or relative ("../notefiles/...").
    if grep -rnE --include='*.h' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^>\"]*/)?$para/" "$r/program/$de"; then
        achou=1
    fi
    # A link to one of the other's libraries (zub_notefiles, zub_notefiles_ui, ...).
    if grep -rnE --include='CMakeLists.txt' --include='*.cmake' "\\bzub_$para(_[a-z]+)?\\b" "$r/program/$de"; then
        achou=1
    fi
    return $achou
}

verifica() { # <root>
    local ok=0
    cruza "$1" billfiles notefiles || ok=1
    cruza "$1" notefiles billfiles || ok=1
    return $ok
}

if [ $prova -eq 0 ]; then
    if ! verifica "$raiz"; then
        echo "verifica-arquivos-separados: billfiles and notefiles reach each other (above);" \
            "move what both need into program/arquivos" >&2
        exit 1
    fi
    echo "verifica-arquivos-separados: billfiles and notefiles include and link nothing of each other"
    exit 0
fi

# The proof: the check passes on a copy of the two folders, and fails on the copy with each
# plant alone.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
copia() {
    rm -rf "$tmp/program"
    mkdir -p "$tmp/program"
    cp -r "$raiz/program/billfiles" "$raiz/program/notefiles" "$tmp/program/"
}
copia
if ! verifica "$tmp" >/dev/null; then
    echo "verifica-arquivos-separados --prova: the unplanted copy already fails" >&2
    exit 1
fi
falhas=0
planta() { # <file relative to program/> <line>
    copia
    printf '%s\n' "$2" >>"$tmp/program/$1"
    if verifica "$tmp" >/dev/null; then
        echo "verifica-arquivos-separados --prova: not found: $2 in $1" >&2
        falhas=$((falhas + 1))
    fi
}
planta billfiles/DiscoConta.h '#include "program/notefiles/DiscoNota.h"'
planta billfiles/tests/ApoioConta.h '#include "program/notefiles/tests/ApoioDisco.h"'
planta notefiles/DiscoNota.cpp '  #  include <program/billfiles/DiscoConta.h>'
planta billfiles/forms/frmGeraDiscoConta.cpp '#include "../../notefiles/forms/frmGeraDiscoNota.h"'
planta billfiles/CMakeLists.txt 'target_link_libraries(zub_billfiles PUBLIC zub_notefiles)'
planta notefiles/CMakeLists.txt 'target_link_libraries(notefiles_testes PRIVATE zub_billfiles_ui)'
if [ $falhas -gt 0 ]; then
    exit 1
fi
echo "verifica-arquivos-separados --prova: every planted crossing found"
