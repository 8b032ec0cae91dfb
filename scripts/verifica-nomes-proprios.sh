#!/usr/bin/env bash
# The tree speaks its own words: no file (code, tests, comments, file names, READMEs, scripts)
# cites the numbering of an outside document (a numbered section or chapter of it, or the folder
# it is kept in) nor names a rule by a bare label such as "D17", "L4 ", "H2" or "C7" instead of
# saying what it checks.
# In C and C++ sources only the comments and the string literals are read, so identifiers of
# the code (a test's constant C1, a record type L35) are free; other files are read whole.
#   verifica-nomes-proprios.sh [folder]   checks the tree under folder (default: this checkout)
#   verifica-nomes-proprios.sh --prova    plants each kind of reference in a copy of a small
#                                         tree and fails unless the check refuses every one
# Lines that must keep such a token (a format's own code, a key name) are listed with a reason
# in scripts/nomes-proprios-permitidos.txt: "<file regex><TAB><line regex>".
set -euo pipefail

aqui="$(cd "$(dirname "$0")" && pwd)"
permitidos="$aqui/nomes-proprios-permitidos.txt"

# verifica <folder>: prints "file:line: text" for each offending line; answers 1 when any.
verifica() {
    local raiz="$1"
    (cd "$raiz" && find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune -o -type f -print |
        sed 's|^\./||' | LC_ALL=C sort) |
        perl -e '
        use strict; use warnings;
        my ($raiz, $permitidos) = @ARGV[0, 1];
        # The rule labels: a letter of the kinds of checks and a number of their ranges.
        my $rotulo = qr/(?<![\w&#\$\\])(?:D(?:[1-9]|1\d|2[0-7])|L(?:[1-9]|1[0-8])|H[1-4]|C[1-8]|S(?:[1-9]|1[0-4])|R[1-5])(?![\w\x27])/;
        # The words of that numbering are written in hexadecimal, so this file does not cite it itself.
        my ($parte, $peca, $pasta) = map { quotemeta pack("H*", $_) } ("50617274", "7069656365", "7368617265642f73706563");
        my $numeracao = qr/\b$parte\s+\d+(?:\.\d+)?|\b$peca-?0\d|\b${peca}s?\s+0?\d\b|\b$pasta\b/i;
        my @excecoes;
        if (open my $p, "<", $permitidos) {
            while (<$p>) {
                chomp; next if /^\s*(#|$)/;
                my ($arq, $linha) = split /\t+/, $_, 2;
                push @excecoes, [qr/$arq/, qr/$linha/] if defined $linha;
            }
        }
        my $achou = 0;
        # Only comments and string literals of a C/C++ source: code becomes blanks, line breaks stay.
        sub textos {
            my ($s) = @_;
            $s =~ s{(//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\2"|"(?:\\.|[^"\\\n])*"?|(?<![0-9A-Fa-f])\x27(?:\\.|[^\x27\\\n])*\x27?)|([^\n"\x27/R]+|[^\n])}
                   {defined $1 ? $1 : " " x length($3)}gse;
            return $s;
        }
        while (my $arq = <STDIN>) {
            chomp $arq;
            next if $arq =~ m{^scripts/(verifica-nomes-proprios\.sh|nomes-proprios-permitidos\.txt)$};
            # A file name is checked like a line of text.
            if ($arq =~ $numeracao || $arq =~ $rotulo) { print "$arq: the file name cites a label\n"; $achou = 1; }
            next if -B "$raiz/$arq";
            open my $h, "<:raw", "$raiz/$arq" or next;
            local $/; my $s = <$h>; close $h;
            next unless defined $s;
            my @original = split /\n/, $s, -1;
            my @lidas = $arq =~ /\.(cpp|cc|c|h|hpp)$/ ? split(/\n/, textos($s), -1) : @original;
            for my $k (0 .. $#lidas) {
                my $l = $lidas[$k];
                next unless $l =~ $numeracao || $l =~ $rotulo;
                # Unicode names its control characters C0 and C1.
                my $sem = $l; $sem =~ s/\bC[01]\b//g if $l =~ /control/i;
                next unless $sem =~ $numeracao || $sem =~ $rotulo;
                next if grep { $arq =~ $_->[0] && $original[$k] =~ $_->[1] } @excecoes;
                print "$arq:", $k + 1, ": $original[$k]\n";
                $achou = 1;
            }
        }
        exit $achou;
    ' "$raiz" "$permitidos"
}

if [ "${1:-}" != "--prova" ]; then
    raiz="${1:-$aqui/..}"
    if ! verifica "$raiz"; then
        echo "verifica-nomes-proprios: the lines above cite an outside document's numbering or a bare rule" \
             "label; say what the rule checks instead" >&2
        exit 1
    fi
    echo "verifica-nomes-proprios: no outside numbering nor rule label in the tree"
    exit 0
fi

# The proof: a clean small tree passes; each planted reference, alone in a copy of it, is refused.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
limpa() {
    rm -rf "$tmp/arvore"
    mkdir -p "$tmp/arvore/program/notes/tests"
    cat >"$tmp/arvore/program/notes/Regras.cpp" <<'EOF'
// The checks of OK, in order; the C1 control characters are refused by the text box.
const QString C1 = QStringLiteral("1010101"); // a care code
struct L35 {};
static const int D17 = 3;
const char* r = "total zero com lançamentos declarados";
EOF
    printf '# Notes\nThe note kinds (25, 35, 55) share one engine.\n' >"$tmp/arvore/README.md"
}
limpa
if ! verifica "$tmp/arvore" >/dev/null; then
    echo "verifica-nomes-proprios --prova: the clean tree was refused:" >&2
    verifica "$tmp/arvore" >&2 || true
    exit 1
fi
# The outside numbering is put together from its words, so this file does not cite it itself.
tab=$'\t' parte='P''art' peca='pi''ece'
plantas=(
    'program/notes/tests/RegrasTeste.cpp	{"D17 total zero", 1},'
    'program/notes/tests/RegrasTeste.cpp	{"L4 só zeros", 1},'
    'program/notes/Regras.cpp	regras::NumeroVazio(QStringLiteral("C7"), Numero),'
    'program/notes/Regras.cpp	// The checks of OK (C1 to C7).'
    'program/notes/Regras.cpp	/* checked as H2 says */'
    "README.md${tab}- ${parte} 13.108, the browser path: not built."
    "README.md${tab}See ${peca}-03 for the layout."
    'program/README.md	the rules (D18, D19) of the bill'
)
for planta in "${plantas[@]}"; do
    limpa
    arq="${planta%%	*}"
    echo "${planta#*	}" >>"$tmp/arvore/$arq"
    if verifica "$tmp/arvore" >/dev/null; then
        echo "verifica-nomes-proprios --prova: the planted line \"${planta#*	}\" in $arq went unnoticed" >&2
        exit 1
    fi
done
limpa
touch "$tmp/arvore/program/notes/tests/${peca}-02.txt"
if verifica "$tmp/arvore" >/dev/null; then
    echo "verifica-nomes-proprios --prova: a file named ${peca}-02.txt went unnoticed" >&2
    exit 1
fi
echo "verifica-nomes-proprios --prova: ${#plantas[@]} planted lines and a planted file name are refused"
