#!/usr/bin/perl
# Reads `tmux capture-pane -e -p -N` and prints, for each row, one letter per
# cell for its colours, the letters of the in-process tests: '.' 7 on 0,
# 'Y' 14 on 0, 'G' 2 on 0, 'R' 12 on 0, 'b' 7 on 1, 'B' 14 on 1, 'L' 10 on 1,
# 'r' 14 on 4, 'k' 23 on 1 (blinking), 'h' 1 on 7, '?' anything else. A
# blank on black shows no colour, so its cell is a blank whatever its
# foreground. Colours are DOS numbers: ANSI ones with the red and blue bits
# swapped.
use strict;
use warnings;
binmode STDIN, ':encoding(UTF-8)';

my %letters = ('7/0' => '.', '14/0' => 'Y', '2/0' => 'G', '12/0' => 'R', '7/1' => 'b', '14/1' => 'B',
               '10/1' => 'L', '14/4' => 'r', '23/1' => 'k', '1/7' => 'h');
sub dos { my $ansi = shift; return ($ansi & 0b1010) | (($ansi & 1) << 2) | (($ansi & 4) >> 2); }

my ($fg, $bg, $blink) = (7, 0, 0);
while (my $line = <STDIN>) {
    chomp $line;
    my $map = '';
    while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) {
            my @codes = split /;/, ($1 eq '' ? '0' : $1);
            while (@codes) {
                my $code = shift @codes;
                if ($code == 0) { ($fg, $bg, $blink) = (7, 0, 0); }
                elsif ($code == 5) { $blink = 1; }
                elsif ($code == 25) { $blink = 0; }
                elsif ($code >= 30 && $code <= 37) { $fg = dos($code - 30); }
                elsif ($code == 39) { $fg = 7; }
                elsif ($code >= 90 && $code <= 97) { $fg = dos($code - 90 + 8); }
                elsif ($code >= 40 && $code <= 47) { $bg = dos($code - 40); }
                elsif ($code == 49) { $bg = 0; }
                elsif ($code == 38 && @codes >= 2 && $codes[0] == 5) { shift @codes; $fg = dos(shift @codes); }
                elsif ($code == 48 && @codes >= 2 && $codes[0] == 5) { shift @codes; $bg = dos(shift @codes); }
            }
        } elsif ($line =~ s/^\e\[[0-9;?]*[A-Za-z]//) {
        } else {
            $line =~ s/^(.)//s;
            my $colour = ($fg + ($blink ? 16 : 0)) . "/$bg";
            if ($1 eq ' ' && $bg == 0) { $map .= ' '; }
            else { $map .= exists $letters{$colour} ? $letters{$colour} : '?'; }
        }
    }
    print "$map\n";
}
