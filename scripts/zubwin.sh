#!/usr/bin/env bash
# Installs what ZubWin needs, builds it and starts it on its default program folder
# ($ZUBWIN_HOME, else $XDG_DATA_HOME/zubwin, i.e. ~/.local/share/zubwin, created on first
# start). When scripts/testa.sh has already built the tree (build/ci), that build is reused:
# only ZubWin is brought up to date there.
set -euo pipefail
cd "$(dirname "$0")/.."

tela=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    tela=0
    echo "zubwin.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty): ZubWin will be built but" \
        "cannot be started here. Run this in a graphical session, or under xvfb-run." >&2
fi

scripts/install-deps.sh
if [ -f build/ci/CMakeCache.txt ]; then
    preset=ci # the test command's build: no second full build
else
    preset=default
    cmake --preset default -DZUB_TESTS=OFF >/dev/null
fi
cmake --build --preset "$preset" --target ZubWin
programa="build/$preset/bin/ZubWin"

if [ -n "${ZUBWIN_HOME:-}" ]; then
    pasta="$ZUBWIN_HOME"
else
    pasta="${XDG_DATA_HOME:-$HOME/.local/share}/zubwin"
fi
if [ "$tela" = 0 ]; then
    echo "zubwin.sh: built $PWD/$programa; not started (no display)." >&2
    exit 2
fi
echo "zubwin.sh: starting $PWD/$programa" >&2
echo "zubwin.sh: program folder $pasta (databases in $pasta/Dados unless set otherwise in" \
    "$pasta/gerenciador.txt)" >&2
exec "$programa" "$@"
