#!/usr/bin/env bash
# The layer check: no source of a logic library or logic test program includes a header of
# Qt Widgets or Qt PrintSupport, nor a window of the program (a header under forms/ or ui/).
#   verifica-camadas.sh <list of sources> <Qt widgets include folder>...
#   verifica-camadas.sh --prova <list> <folder>...   plants a widget include in a copy of one
#                                                     logic file and fails unless the check finds it
set -euo pipefail

prova=0
if [ "${1:-}" = "--prova" ]; then prova=1; shift; fi
lista="$1"; shift

# The headers a logic file may not include: every header Qt Widgets and Qt PrintSupport install.
proibidos=$(mktemp)
trap 'rm -f "$proibidos"' EXIT
for pasta in "$@"; do
    case "$pasta" in
    */QtWidgets|*/QtPrintSupport) ls "$pasta" ;;
    */qt6|*/qt6/) ls "$pasta/QtWidgets" "$pasta/QtPrintSupport" 2>/dev/null || true ;;
    esac
done | grep -v '^$' | sort -u >"$proibidos"
if [ ! -s "$proibidos" ]; then
    echo "verifica-camadas: no Qt Widgets headers found under: $*" >&2
    exit 2
fi

# The files to check: each source of the list (lines "folder<TAB>source<TAB>...") and the
# header of the same name beside it. Generated sources (moc) are left out.
arquivos() {
    while IFS=$'\t' read -r -a campos; do
        [ ${#campos[@]} -gt 1 ] || continue
        dir="${campos[0]}"
        for f in "${campos[@]:1}"; do
            [[ "$f" == /* ]] || f="$dir/$f"
            echo "$f"
        done
    done <"$lista" | sort -u | while read -r f; do
        [ -n "$f" ] || continue
        case "$f" in
        */build/*|*_autogen/*) continue ;;
        *.cpp|*.h) ;;
        *) continue ;;
        esac
        [ -f "$f" ] && echo "$f"
        h="${f%.cpp}.h"
        [ "$h" != "$f" ] && [ -f "$h" ] && echo "$h"
    done | sort -u
}

verifica() { # files on stdin; prints each offending line; answers 1 when any
    local achou=0
    while read -r f; do
        while IFS= read -r linha; do
            inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$linha")
            base="${inc##*/}"
            if [[ "$inc" == QtWidgets/* || "$inc" == QtPrintSupport/* || "$inc" == */forms/* || "$inc" == */ui/* ]] ||
               { [[ "$inc" != */* ]] && grep -qxF "$base" "$proibidos"; }; then
                echo "$f: $linha"
                achou=1
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$f" || true)
    done
    return $achou
}

if [ $prova -eq 0 ]; then
    n=$(arquivos | wc -l)
    if ! arquivos | verifica; then
        echo "verifica-camadas: a logic file includes a widget header or a window (above)" >&2
        exit 1
    fi
    echo "verifica-camadas: $n logic files, none reaches the widgets"
    exit 0
fi

# The proof: a copy of the first logic .cpp with a widget include added must be refused, both
# in the form <QLineEdit> and in the form <QtWidgets/QLineEdit>.
# sed reads the whole list: head would close the pipe early and pipefail would end the script.
alvo=$(arquivos | grep '\.cpp$' | sed -n 1p)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp" "$proibidos"' EXIT
for inc in '<QLineEdit>' '<QtWidgets/QLineEdit>' '"program/shell/forms/frmMDI.h"'; do
    copia="$tmp/$(basename "$alvo")"
    { echo "#include $inc"; cat "$alvo"; } >"$copia"
    if echo "$copia" | verifica >/dev/null; then
        echo "verifica-camadas --prova: the include $inc planted in $alvo went unnoticed" >&2
        exit 1
    fi
done
echo "verifica-camadas --prova: a widget include planted in $(basename "$alvo") is refused"
