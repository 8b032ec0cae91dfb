#!/usr/bin/env bash
# Installs what ZubWin needs, builds everything with warnings as errors and runs all tests.
#   scripts/testa.sh          the normal build (preset "ci")
#   scripts/testa.sh asan     the AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
