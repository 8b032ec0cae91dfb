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

# One perl process reads each kind's sources and tests once: a process per text made the check
# take minutes on a loaded machine.
perl - "$todos" <<'PERL'
use strict; use warnings;
my $todos = shift;
# Rows no file can bring about: amounts are read as digits only (a sign stops the critique in
# the error window), and a bill's fees total is always the sum of its one fees total.
my %inalcancaveis = map { $_ => 1 } (
    "Número de Ocorrências Diárias inválido.",
    "Valor de Material e Medicamentos informado inválido.",
    "Total de Honorários informado incorreto.",
);
my $contas = "contas (.075, .085)";
sub leArquivo { my ($f) = @_; open my $h, "<", $f or die "$f: $!\n"; local $/; my $s = <$h>; close $h; return $s }
# The texts of the sources: every QStringLiteral inside a call of a row writer or a return.
sub textos {
    my (@t, %visto);
    my $guarda = sub { my ($t) = @_; push @t, $t if $t !~ /^[0-9]*$/ && !$visto{$t}++ };
    for my $f (@_) {
        $_ = leArquivo($f);
        while (/\b(?:geraErro2?|gravaCabecalho|recusaCabecalho|falha|gera[13]?|recusa)\s*\(((?:[^;{}]|\{[^{}]*\})*?);|\breturn\s+(QStringLiteral\(\s*"[^"]*"\s*\))\s*;|^[ \t]*\{\s*(QStringLiteral\(\s*"[^"]*"\s*\))\s*,/gms) {
            my $a = defined $1 ? $1 : defined $2 ? $2 : $3;
            while ($a =~ /QStringLiteral\(\s*"((?:[^"\\]|\\.)*)"\s*\)/gs) { for my $t (split /%\d/, $1) { $guarda->($t) if $t =~ /\S \S|\.$/; } }
        }
        while (/\bRegra\{\s*u"((?:[^"\\]|\\.)*)"/gs) {
            my $r = $1;
            if ($r =~ /%\d/) { for my $t (split /%\d/, $r) { $guarda->($t) if $t =~ /\S \S|\.$/; } } else { $guarda->($r); }
        }
    }
    return map { split /\n/, $_, -1 } @t;
}
my $faltam = 0;
# confere <kind> <tests glob> <sources...>
sub confere {
    my ($tipo, $padrao, @fontes) = @_;
    print "== $tipo\n";
    my @testes = map { [ (m{([^/]+)$})[0], leArquivo($_) ] } sort glob $padrao;
    for my $t (textos(@fontes)) {
        my $onde = join ",", map { $_->[0] } grep { index($_->[1], $t) >= 0 } @testes;
        if ($onde eq "" && $tipo eq $contas && $inalcancaveis{$t}) {
            print "  inalcançável: \"$t\"\n";
        } elsif ($onde eq "") {
            print "  sem teste: \"$t\"\n";
            $faltam++;
        } elsif ($todos) {
            print "  \"$t\" <- $onde\n";
        }
    }
}

confere("consulta (.025)", "program/notefiles/tests/*Consulta*.cpp", "program/notefiles/DiscoConsulta.cpp");
confere("atendimento complementar (.035)", "program/notefiles/tests/DiscoNotasTeste.cpp",
        "program/notefiles/DiscoNota.cpp", "program/arquivos/MensagensCritica.cpp",
        "program/notefiles/DiscoAtendimentoComplementar.cpp");
confere("pronto atendimento (.055)", "program/notefiles/tests/DiscoNotasTeste.cpp",
        "program/notefiles/DiscoNota.cpp", "program/arquivos/MensagensCritica.cpp",
        "program/notefiles/DiscoProntoAtendimento.cpp");
confere($contas, "program/billfiles/tests/*.cpp", "program/billfiles/CriticaConta.cpp");

print "textos sem teste: $faltam\n";
exit($faltam == 0 ? 0 : 1);
PERL
