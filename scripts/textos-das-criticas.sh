#!/usr/bin/env bash
# Lists the finding texts of each billing-file critique that no test of its kind expects.
# A finding text is a literal handed to a row writer of the critique (geraErro, falha, gera1,
# recusa, ...), returned alone as a refusal message, or opening a row of a rule table
# ({QStringLiteral("..."), test} or Regra{u"...", test}); a composed text ("Nome %1 inválido.", or
# built by +) counts by its literal parts. The texts that no file can bring about are listed apart
# (inalcancaveis) with the reason, and not counted.
#   scripts/textos-das-criticas.sh          the untested texts; exits 1 when there is one
#   scripts/textos-das-criticas.sh --todos  every text, with the test files that expect it
set -euo pipefail
cd "$(dirname "$0")/.."
todos=0
[ "${1:-}" = "--todos" ] && todos=1

# The texts of the sources: every QStringLiteral inside a call of a row writer or a return.
textos() {
    perl -0777 -ne '
        while (/\b(?:geraErro2?|gravaCabecalho|recusaCabecalho|falha|gera[13]?|recusa)\s*\(((?:[^;{}]|\{[^{}]*\})*?);|\breturn\s+(QStringLiteral\(\s*"[^"]*"\s*\))\s*;|^[ \t]*\{\s*(QStringLiteral\(\s*"[^"]*"\s*\))\s*,/gms) {
            my $a = defined $1 ? $1 : defined $2 ? $2 : $3;
            while ($a =~ /QStringLiteral\(\s*"((?:[^"\\]|\\.)*)"\s*\)/gs) { for my $t (split /%\d/, $1) { print "$t\n" if $t =~ /\S \S|\.$/; } }
        }
        while (/\bRegra\{\s*u"((?:[^"\\]|\\.)*)"/gs) {
            my $r = $1;
            if ($r =~ /%\d/) { for my $t (split /%\d/, $r) { print "$t\n" if $t =~ /\S \S|\.$/; } } else { print "$r\n"; }
        }' "$@" | grep -v '^[0-9]*$' | awk '!visto[$0]++'
}

# Rows no file can bring about: amounts are read as digits only (a sign stops the critique in
# the error window), and a bill's fees total is always the sum of its one fees total.
inalcancaveis=(
    "Número de Ocorrências Diárias inválido."
    "Valor de Material e Medicamentos informado inválido."
    "Total de Honorários informado incorreto."
)

faltam=0
confere() { # <kind> <tests glob> -- <sources...>
    local tipo="$1" testes="$2"
    shift 3
    echo "== $tipo"
    while IFS= read -r t; do
        # shellcheck disable=SC2086
        onde=$(grep -lF -- "$t" $testes 2>/dev/null | xargs -r -n1 basename | paste -sd, - || true)
        if [ -z "$onde" ] && [ "$tipo" = "contas (.075, .085)" ] && printf '%s\n' "${inalcancaveis[@]}" | grep -qxF -- "$t"; then
            echo "  inalcançável: \"$t\""
        elif [ -z "$onde" ]; then
            echo "  sem teste: \"$t\""
            faltam=$((faltam + 1))
        elif [ $todos -eq 1 ]; then
            echo "  \"$t\" <- $onde"
        fi
    done < <(textos "$@")
}

confere "consulta (.025)" "program/notefiles/tests/*Consulta*.cpp" -- program/notefiles/DiscoConsulta.cpp
confere "atendimento complementar (.035)" "program/notefiles/tests/DiscoNotasTeste.cpp" -- \
    program/notefiles/DiscoNota.cpp program/arquivos/MensagensCritica.cpp program/notefiles/DiscoAtendimentoComplementar.cpp
confere "pronto atendimento (.055)" "program/notefiles/tests/DiscoNotasTeste.cpp" -- \
    program/notefiles/DiscoNota.cpp program/arquivos/MensagensCritica.cpp program/notefiles/DiscoProntoAtendimento.cpp
confere "contas (.075, .085)" "program/billfiles/tests/*.cpp" -- program/billfiles/CriticaConta.cpp

echo "textos sem teste: $faltam"
[ $faltam -eq 0 ]
