#!/usr/bin/env bash
# The include arrows run down only: the libraries outside program/ (plataforma, comum, the
# shared libraries) include nothing of program/; the core (program/core/, the report engine and
# its parts included) includes nothing of the subsystems; a subsystem's logic and report layouts
# include nothing of the main window (program/shell/) nor of the composition root (program/app/),
# which nothing but itself includes. Test folders (tests/), the benchmarks, the fuzz targets and
# the tests' support, which compose the layers on purpose, are left out; a window folder (forms/)
# may use the main window's shared windows.
#   verifica-setas.sh [folder]   checks the tree under folder (default: this checkout)
#   verifica-setas.sh --prova    plants an upward include in a copy of a small tree, one rule at
#                                a time, and fails unless the check refuses each
set -euo pipefail

# verifica <folder>: prints each upward include as "file: line"; answers 1 when any. The
# benchmarks (bench/), the fuzz targets (fuzz/) and the tests' support (testsupport/) stand above
# every layer, like tests.
verifica() {
    local raiz="$1"
    (cd "$raiz" && find . \( -name .git -o -name 'build' -o -name 'build-*' -o -name tests -o -name bench \
        -o -name fuzz -o -name testsupport \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print |
        sed 's|^\./||' | LC_ALL=C sort) |
        perl -e '
        my $raiz = shift; my $achou = 0;
        while (my $arq = <STDIN>) {
            chomp $arq;
            open my $h, "<", "$raiz/$arq" or next;
            while (my $linha = <$h>) {
                next unless $linha =~ /^\s*#\s*include\s*"(program\/[^"]+)"/;
                my $inc = $1;
                my $errado;
                if ($arq =~ m{^program/app/}) { $errado = 0 }
                elsif ($arq =~ m{^program/core/}) { $errado = $inc !~ m{^program/core/} }
                elsif ($arq =~ m{^program/[^/]+/forms/} || $arq =~ m{^program/shell/}) { $errado = $inc =~ m{^program/app/} }
                elsif ($arq =~ m{^program/}) { $errado = $inc =~ m{^program/(shell|app)/} }
                else { $errado = 1 }
                if ($errado) { chomp $linha; print "$arq: $linha\n"; $achou = 1; }
            }
        }
        exit $achou;
    ' "$raiz"
}

if [ "${1:-}" != "--prova" ]; then
    raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
    if ! verifica "$raiz"; then
        echo "verifica-setas: the includes above run from a lower layer up" >&2
        exit 1
    fi
    echo "verifica-setas: every include runs down"
    exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
limpa() {
    rm -rf "$tmp/arvore"
    mkdir -p "$tmp/arvore"/{plataforma,program/core/relatorios/demo,program/providers/forms,program/providers/tests,program/shell/forms,program/app}
    cd "$tmp/arvore"
    echo '#include "plataforma/Texto.h"' >plataforma/Texto.cpp
    echo '#include "program/core/Globais.h"' >program/core/relatorios/Documento.cpp
    echo '#include "program/core/Globais.h"' >program/providers/Parametrizacao.cpp
    echo '#include "program/shell/forms/frmMDI.h"' >program/providers/forms/frmOpcoes.cpp
    echo '#include "program/app/RegistraTudo.h"' >program/providers/tests/FimAFim.cpp
    echo '#include "program/providers/Parametrizacao.h"' >program/shell/forms/frmMDI.cpp
    echo '#include "program/shell/forms/frmMDI.h"' >program/app/RegistraTudo.cpp
    cd - >/dev/null
}
limpa
if ! verifica "$tmp/arvore" >/dev/null; then
    echo "verifica-setas --prova: the clean tree was refused:" >&2
    verifica "$tmp/arvore" >&2 || true
    exit 1
fi
plantas=(
    'plataforma/Texto.cpp	#include "program/core/Globais.h"'
    'program/core/relatorios/Documento.cpp	#include "program/notefiles/relatorios/LayoutsNotefiles.h"'
    'program/core/relatorios/demo/demo.cpp	#include "program/shell/forms/frmRelatorioNoVideo.h"'
    'program/providers/Parametrizacao.cpp	#include "program/shell/GlobaisJanela.h"'
    'program/providers/Parametrizacao.cpp	#  include "program/app/RegistraTudo.h"'
    'program/providers/forms/frmOpcoes.cpp	#include "program/app/RegistraTudo.h"'
    'program/shell/forms/frmMDI.cpp	#include "program/app/RegistraTudo.h"'
)
for planta in "${plantas[@]}"; do
    limpa
    echo "${planta#*	}" >>"$tmp/arvore/${planta%%	*}"
    if verifica "$tmp/arvore" >/dev/null; then
        echo "verifica-setas --prova: the include \"${planta#*	}\" in ${planta%%	*} went unnoticed" >&2
        exit 1
    fi
done
echo "verifica-setas --prova: ${#plantas[@]} upward includes planted one at a time are refused"
