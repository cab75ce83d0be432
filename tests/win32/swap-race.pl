#!/usr/bin/perl
# Run on the host side by the Windows race tests under Wine: while the folder PLACE exists, swaps
# it for a symbolic link to TARGET and back, as fast as it can, until the file STOP appears, ROUNDS
# swaps are done or SECONDS have passed. Writes READY before it starts and DONE (holding the
# number of swaps) at the end, with the folder back in its place.
use strict;
use warnings;

my ($place, $target, $rounds, $seconds, $ready, $stop, $done) = @ARGV;
my $aside = "$place.aside";
my $deadline = time() + $seconds;
open(my $r, '>', $ready) or die "cannot write $ready: $!";
close($r);
my $swaps = 0;
while ($swaps < $rounds && time() < $deadline && !-e $stop) {
  next unless -d $place && !-l $place;
  next unless rename($place, $aside);
  ++$swaps if symlink($target, $place);
  unlink($place) if -l $place;
  rename($aside, $place);
}
rename($aside, $place) if -e $aside && !-e $place;
# Written aside and renamed into place, so that the reader never finds DONE still empty.
open(my $d, '>', "$done.part") or die "cannot write $done.part: $!";
print $d "$swaps\n";
close($d);
rename("$done.part", $done) or die "cannot rename $done.part: $!";
