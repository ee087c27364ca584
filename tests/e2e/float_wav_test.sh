#!/usr/bin/env bash
# Float WAVs written by tarnel-host must read in common tools without a warning: sox reads them
# as 32-bit float with the rate, channels and length written, and finds the peak the host
# reported.
#
#   float_wav_test.sh TARNEL_HOST BUNDLE
set -u
. "$(dirname "$0")/skip.sh"
host=$1
bundle=$2
command -v sox >/dev/null || skip "sox is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# check FILE RATE CHANNELS FRAMES
check() {
  local file=$1 rate=$2 channels=$3 frames=$4 info
  [ -f "$file" ] || { fail "$file was not written"; return; }
  info=$(sox -V3 "$file" -n 2>&1)
  grep -q "WARN" <<<"$info" && fail "$file: sox warns: $(grep WARN <<<"$info")"
  grep -q "Sample Encoding: 32-bit Floating Point PCM" <<<"$info" || fail "$file: not read as float"
  [ "$(soxi -r "$file")" = "$rate" ] || fail "$file: rate $(soxi -r "$file"), not $rate"
  [ "$(soxi -c "$file")" = "$channels" ] || fail "$file: $(soxi -c "$file") channels"
  [ "$(soxi -s "$file")" = "$frames" ] || fail "$file: $(soxi -s "$file") frames, not $frames"
}

"$host" gen-guitar g.wav --seconds 0.5 --rate 44100 >/dev/null || fail "gen-guitar"
check g.wav 44100 1 22050

"$host" render "$bundle" g.wav out.wav --float --rate 96000 --set Drive=60 >stdout 2>stderr ||
  fail "render: $(cat stderr)"
check out.wav 96000 2 22050
# "channel 0  peak -1.95 dBFS ..." against sox's largest sample of the left channel.
reported=$(awk '/^channel 0/ {print $4}' stdout)
largest=$(sox out.wav -n remix 1 stat 2>&1 | awk '/^Maximum amplitude/ {m = $3} /^Minimum amplitude/ {n = -$3} END {print (m > n ? m : n)}')
awk -v r="$reported" -v l="$largest" 'BEGIN {d = r - 20 * log(l) / log(10); exit !(d < 0.01 && d > -0.01)}' ||
  fail "peak: the host reported $reported dBFS, sox finds $largest"

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
