#!/usr/bin/env bash
# Installs what ZubWin needs, builds it and starts it on its default program folder
# ($ZUBWIN_HOME, else ~/.local/share/zubwin, created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default -DZUB_TESTS=OFF >/dev/null
cmake --build --preset default --target ZubWin
exec build/default/bin/ZubWin "$@"
