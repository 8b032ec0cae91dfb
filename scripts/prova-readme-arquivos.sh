#!/usr/bin/env bash
# The README's step that puts the insurer's files in the program folder, run as a new user runs
# it: on an empty home (no program folder yet), from a folder that holds the delivered files.
# Every command of that step must succeed, and the files must end where the program looks for
# them ($HOME/.local/share/zubwin without XDG_DATA_HOME or ZUBWIN_HOME), readable by the user only.
#   prova-readme-arquivos.sh [README.md]
set -euo pipefail
readme="${1:-$(dirname "$0")/../README.md}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The indented command lines of the section "The insurer's files" up to its first list item.
mapfile -t comandos < <(awk '/^### The insurer.s files/{s=1; next} s && /^- /{exit} s && /^    [a-z]/{sub(/^    /,""); print}' "$readme")
[ ${#comandos[@]} -gt 0 ] || { echo "no commands found in the README's step"; exit 1; }

mkdir -p "$tmp/home" "$tmp/entrega"
echo "servidor.host=exemplo" >"$tmp/entrega/qnt500.conf"
printf '[ServicoWeb]\nMultiplicadorSorteio=7\n' >"$tmp/entrega/servicoweb.conf"
for c in "${comandos[@]}"; do
    echo "+ $c"
    (cd "$tmp/entrega" && env -i PATH="$PATH" HOME="$tmp/home" bash -euc "$c") ||
        { echo "the README's command failed on an empty home: $c"; exit 1; }
done
pasta="$tmp/home/.local/share/zubwin"
for f in qnt500.conf servicoweb.conf; do
    [ -f "$pasta/$f" ] || { echo "$f is not in the program folder $pasta"; exit 1; }
    cmp -s "$pasta/$f" "$tmp/entrega/$f" || { echo "$f differs from the delivered one"; exit 1; }
    modo=$(stat -c %a "$pasta/$f")
    [ "$modo" = 600 ] || { echo "$f has mode $modo, not 600"; exit 1; }
done
echo "ok: ${#comandos[@]} commands"
