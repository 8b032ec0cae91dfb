#!/usr/bin/env bash
# The instructions of the three text imports the benches run on 100,000 Windows-1252 lines each
# (the units of measure and the expense and fee codes of importacoes_bench, the Brasíndice text
# exports of tables_bench), and of the same three on the common Windows-1252 tables ("comuns":
# units whose only accented words are "PEÇA", "SERVIÇO", "etc…"; codes and Brasíndice texts joining
# "fita adesiva" and other small words by a no-break space), counted exactly under callgrind, in
# one build or in two; with two, the second against the first. Only the import's own calls are
# counted (callgrind's --toggle-collect on the import's function, named whole, in the thread that
# runs it): not the bench's set-up (writing the files, opening the database), nor a thread the
# import starts (the spelling dictionary's loading there; a load on the import's thread, where a
# word asked waits for none started, is counted). Each case runs in a process of its own, and each
# figure is the mean of the bench's imports in that run (the units and the codes 5 imports, the
# first of the process among them; the Brasíndice texts 1). The column "dic." says whether the
# process asked for the dictionary (on whatever thread) and how many words it looked up: "não" or
# "sim/<words>"; "?" where the bench does not tell.
#
#   bench/instrucoes-importacoes.sh <bin> [<bin to compare>]
#   e.g. bench/instrucoes-importacoes.sh /work/main/build/ci/bin build/ci/bin
#
# <bin>: a build's bin folder holding importacoes_bench and tables_bench (the ci preset builds
# them). Needs valgrind and python3. Takes some minutes a build.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind não está instalado" >&2; exit 1; }

# name; program; benchmark; the import's function, as callgrind names it
casos=(
    "unidades;importacoes_bench;^BM_ImportaUnidades(/|$);zub::ImportacaoUnidades::importa(QString const&)"
    "despesas e honorários;importacoes_bench;^BM_ImportaTabelas(/|$);zub::ImportacaoTabelas::executa(QString const&, std::function<bool (double, QString const&)> const&)"
    "Brasíndice texto;tables_bench;^BM_ImportaBrasindiceTexto(/|$);zub::ImportacaoBrasindiceTexto::executa(QString const&, QString const&, QString const&)"
    "unidades comuns;importacoes_bench;^BM_ImportaUnidadesComuns(/|$);zub::ImportacaoUnidades::importa(QString const&)"
    "desp. e hon. comuns;importacoes_bench;^BM_ImportaTabelasComuns(/|$);zub::ImportacaoTabelas::executa(QString const&, std::function<bool (double, QString const&)> const&)"
    "Brasíndice t. comum;tables_bench;^BM_ImportaBrasindiceTextoComum(/|$);zub::ImportacaoBrasindiceTexto::executa(QString const&, QString const&, QString const&)"
)

trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT

# The mean instructions of one import of case `$2` in the build `$1`, and whether the process
# asked for the dictionary (see above).
instrucoes() {
    local bin=$1 caso=$2
    local nome programa filtro funcao
    IFS=';' read -r nome programa filtro funcao <<<"$caso"
    local saida="$trabalho/callgrind.out" json="$trabalho/bench.json"
    rm -f "$saida" "$json"
    if ! nm -C "$bin/$programa" | grep -F " $funcao" >/dev/null; then
        echo "$bin/$programa não tem a função $funcao" >&2
        return 1
    fi
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$saida" \
        --collect-atstart=no --toggle-collect="$funcao" \
        "$bin/$programa" --benchmark_filter="$filtro" \
        --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>"$trabalho/valgrind.log" || {
        tail -20 "$trabalho/valgrind.log" >&2
        return 1
    }
    python3 - "$saida" "$json" <<'EOF'
import json, sys
total = None
for linha in open(sys.argv[1], encoding="utf-8", errors="replace"):
    if linha.startswith(("totals:", "summary:")):
        total = int(linha.split()[1])
bench = json.load(open(sys.argv[2]))["benchmarks"]
erros = [b for b in bench if b.get("error_occurred")]
if erros or not bench or total is None:
    sys.exit("a medida falhou: " + "; ".join(b.get("error_message", "") for b in erros))
iteracoes = sum(int(b["iterations"]) for b in bench)
dic = "?"
if all("dicionario" in b for b in bench):
    pedido = any(b["dicionario"] for b in bench)
    dic = "sim/%d" % max(int(b.get("consultadas", 0)) for b in bench) if pedido else "não"
print(total // iteracoes, dic)
EOF
}

echo "antes:  $(realpath "$1")"
[[ $# -eq 2 ]] && echo "depois: $(realpath "$2")"
printf '%-24s %16s %10s' "importação" "antes" "dic."
[[ $# -eq 2 ]] && printf ' %16s %10s %9s' "depois" "dic." "variação"
printf '\n'
for caso in "${casos[@]}"; do
    nome=${caso%%;*}
    read -r antes dicAntes < <(instrucoes "$1" "$caso")
    [[ -n $antes ]] || exit 1
    printf '%-24s %16s %10s' "$nome" "$antes" "$dicAntes"
    if [[ $# -eq 2 ]]; then
        read -r depois dicDepois < <(instrucoes "$2" "$caso")
        [[ -n $depois ]] || exit 1
        printf ' %16s %10s %8s%%' "$depois" "$dicDepois" \
            "$(python3 -c "print(f'{($depois / $antes - 1) * 100:+.1f}')")"
    fi
    printf '\n'
done
