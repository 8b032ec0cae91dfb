#!/usr/bin/env bash
# Checks the C++ files against .clang-format.
#   scripts/verifica-formato.sh            every tracked .cpp/.h (what CI runs)
#   scripts/verifica-formato.sh <commit>   only the files changed since <commit>
#   scripts/verifica-formato.sh --corrige [<commit>]   formats them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
corrige=0
if [ "${1:-}" = "--corrige" ]; then corrige=1; shift; fi
if [ $# -gt 0 ]; then
    mapfile -t arquivos < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.cpp' '*.h')
else
    mapfile -t arquivos < <(git ls-files '*.cpp' '*.h')
fi
[ ${#arquivos[@]} -gt 0 ] || { echo "verifica-formato: no C++ files to check"; exit 0; }
if [ $corrige -eq 1 ]; then
    clang-format -i "${arquivos[@]}"
    echo "verifica-formato: formatted ${#arquivos[@]} files"
    exit 0
fi
if ! clang-format --dry-run -Werror "${arquivos[@]}" 2>/tmp/verifica-formato.$$; then
    grep -E '^[^ ].*(warning|error):' /tmp/verifica-formato.$$ | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    rm -f /tmp/verifica-formato.$$
    echo "verifica-formato: the files above differ from .clang-format (scripts/verifica-formato.sh --corrige)" >&2
    exit 1
fi
rm -f /tmp/verifica-formato.$$
echo "verifica-formato: ${#arquivos[@]} files follow .clang-format"
