#!/usr/bin/env bash
# The layer check: no source of a logic library or logic test program includes a header of
# Qt Widgets or Qt PrintSupport, nor a window of the program (a header under forms/ or ui/).
#   verifica-camadas.sh <list of sources> <Qt widgets include folder>...
#   verifica-camadas.sh --prova <list> <folder>...   plants a widget include in a copy of one
#                                                     logic file and fails unless the check finds it
# One perl process reads the list, the header folders and every file once: a process per file
# or per include line made the check take minutes on a loaded machine.
set -euo pipefail

prova=0
if [ "${1:-}" = "--prova" ]; then prova=1; shift; fi
lista="$1"; shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

perl -e '
use strict; use warnings;
my ($prova, $lista, $tmp, @pastas) = @ARGV;

# The headers a logic file may not include: every header Qt Widgets and Qt PrintSupport install.
my %proibidos;
my $le_pasta = sub {
    my ($p, $obrigatoria) = @_;
    opendir(my $d, $p) or do { die "verifica-camadas: $p: $!\n" if $obrigatoria; return };
    $proibidos{$_} = 1 for grep { $_ ne "." && $_ ne ".." && $_ ne "" } readdir $d;
    closedir $d;
};
for my $p (@pastas) {
    if ($p =~ m{/(QtWidgets|QtPrintSupport)$}) { $le_pasta->($p, 1) }
    elsif ($p =~ m{/qt6/?$}) { $le_pasta->("$p/$_", 0) for qw(QtWidgets QtPrintSupport) }
}
unless (%proibidos) {
    print STDERR "verifica-camadas: no Qt Widgets headers found under: @pastas\n";
    exit 2;
}

# The files to check: each source of the list (lines "folder<TAB>source<TAB>...") and the
# header of the same name beside it. Generated sources (moc) are left out.
my (%fontes, %arquivos);
open my $l, "<", $lista or die "verifica-camadas: $lista: $!\n";
while (my $linha = <$l>) {
    chomp $linha;
    my ($dir, @campos) = split /\t/, $linha, -1;
    for my $f (@campos) {
        $f = "$dir/$f" unless $f =~ m{^/};
        $fontes{$f} = 1;
    }
}
close $l;
for my $f (keys %fontes) {
    next if $f eq "" || $f =~ m{/build/|_autogen/};
    next unless $f =~ /\.(cpp|h)$/;
    $arquivos{$f} = 1 if -f $f;
    (my $h = $f) =~ s/\.cpp$/.h/;
    $arquivos{$h} = 1 if $h ne $f && -f $h;
}
my @arquivos = sort keys %arquivos;

# Prints each offending include line of the files as "file: line"; answers how many.
sub verifica {
    my $achados = 0;
    for my $f (@_) {
        open my $h, "<", $f or die "verifica-camadas: $f: $!\n";
        while (my $linha = <$h>) {
            next unless $linha =~ /^[[:space:]]*#[[:space:]]*include/;
            chomp $linha;
            my $inc = $linha =~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]/ ? $1 : $linha;
            (my $base = $inc) =~ s{.*/}{};
            if ($inc =~ m{^(QtWidgets|QtPrintSupport)/|/(forms|ui)/} || ($inc !~ m{/} && $proibidos{$base})) {
                print "$f: $linha\n";
                $achados++;
            }
        }
        close $h;
    }
    return $achados;
}

unless ($prova) {
    if (verifica(@arquivos)) {
        print STDERR "verifica-camadas: a logic file includes a widget header or a window (above)\n";
        exit 1;
    }
    printf "verifica-camadas: %d logic files, none reaches the widgets\n", scalar @arquivos;
    exit 0;
}

# The proof: a copy of the first logic .cpp with a widget include added must be refused, in the
# forms <QLineEdit>, <QtWidgets/QLineEdit> and that of a window of the program; the copy as it
# stands must pass.
my ($alvo) = grep { /\.cpp$/ } @arquivos;
die "verifica-camadas --prova: no logic .cpp in $lista\n" unless defined $alvo;
(my $nome = $alvo) =~ s{.*/}{};
my $copia = "$tmp/$nome";
open my $o, "<", $alvo or die "$alvo: $!\n";
my $texto = do { local $/; <$o> };
close $o;
my $grava = sub {
    open my $c, ">", $copia or die "$copia: $!\n";
    print $c @_;
    close $c;
};
$grava->($texto);
open my $nulo, ">", "/dev/null" or die;
my $saida = select $nulo;
my $limpa = verifica($copia) == 0;
select $saida;
unless ($limpa) {
    print STDERR "verifica-camadas --prova: the unplanted copy of $alvo is already refused\n";
    exit 1;
}
for my $inc ("<QLineEdit>", "<QtWidgets/QLineEdit>", "\"program/shell/forms/frmMDI.h\"") {
    $grava->("#include $inc\n", $texto);
    select $nulo;
    my $achou = verifica($copia);
    select $saida;
    unless ($achou) {
        print STDERR "verifica-camadas --prova: the include $inc planted in $alvo went unnoticed\n";
        exit 1;
    }
}
print "verifica-camadas --prova: a widget include planted in $nome is refused\n";
' "$prova" "$lista" "$tmp" "$@"
