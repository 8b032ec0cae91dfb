#!/usr/bin/env bash
# Installs what ZubWin needs, builds everything with warnings as errors and runs all tests.
#   scripts/testa.sh          the normal build (preset "ci")
#   scripts/testa.sh asan     the AddressSanitizer + UndefinedBehaviorSanitizer build
#   scripts/testa.sh asan-logica   the same for the logic's tests only (outside CI)
#   scripts/testa.sh tsan     ThreadSanitizer over the transmission and library tests (not in CI)
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache (ccache, the presets' launcher) serves a rebuild of this same checkout only.
# A fresh clone, or this one moved, compiles everything again: the unity files include their
# sources by absolute path, and ccache hashes the build folder of a compilation with debug
# information. CCACHE_BASEDIR makes the paths on the compiler's command line relative to the
# checkout, which is not enough for either.
export CCACHE_BASEDIR="$PWD"
preset="${1:-ci}"
scripts/install-deps.sh
# Qt wants a private runtime folder; a session without one (a container, ssh as root) gets a
# fresh one for this run instead of a warning from every test program the build lists.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/zubwin-runtime.XXXXXX")"
    chmod 0700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
inicio=$SECONDS
# The preset names its whole set of tests (CMakePresets.json: ZUB_TESTS, ZUB_TESTES_JANELAS,
# ZUB_TESTES_SO, ZUB_PULAR), so a build folder narrowed by hand is widened again here.
cmake --preset "$preset"
echo "testa: configured in $((SECONDS - inicio)) s"
inicio=$SECONDS
cmake --build --preset "$preset"
echo "testa: built in $((SECONDS - inicio)) s"
# Every row that did not run here is named at the end, with why (testsupport/LoteTeste.h); its
# program still passes unless ZUB_TESTES_SEM_PULOS=1 (CI).
estado=0
ctest --preset "$preset" || estado=$?
registro="build/$preset/Testing/Temporary/LastTest.log"
if [ -f "$registro" ] && grep -q '^\[ NÃO RODOU \]' "$registro"; then
    echo "testa: rows that did not run here:"
    grep '^\[ NÃO RODOU \]' "$registro" | LC_ALL=C sort -u | sed 's/^/  /'
fi
exit $estado
