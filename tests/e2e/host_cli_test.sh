#!/usr/bin/env bash
# tarnel-host given bad input on purpose, as a user would: each case must fail with its
# message in the user's words and leave no output file, not even a partial or temporary one.
#
#   host_cli_test.sh TARNEL_HOST BUNDLE (a .vst3 bundle, with the .lv2 bundle and the .clap file
#   of the same name beside it)
set -u
host=$1
bundle=$2
clap="${bundle%.vst3}.clap"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY  # a case that reached the editor's window would complain about X instead

"$host" gen-guitar g.wav --seconds 0.5 >/dev/null || { echo "FAIL: gen-guitar"; exit 1; }
# Copies of it whose header claims another sample rate (bytes 24..27, little-endian).
cp g.wav rate2g.wav && printf '\x00\x94\x35\x77' | dd of=rate2g.wav bs=1 seek=24 conv=notrunc 2>/dev/null
cp g.wav rate1.wav && printf '\x01\x00\x00\x00' | dd of=rate1.wav bs=1 seek=24 conv=notrunc 2>/dev/null
echo "some notes" >notes.txt
echo "not a state" >preset.bin
printf '0 Drive 20\n0.1 Drvie\t20\001\n' >typo.txt
mkdir out

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# No output file and no temporary one anywhere under the work folder.
check_nothing_written() {
  local name=$1 target=$2
  [ -z "$target" ] || [ ! -e "$target" ] || [ -d "$target" ] || fail "$name: $target was written"
  local left
  left=$(find . -name '.*.part-*')
  [ -z "$left" ] || fail "$name: temporary files left: $left"
}

# name | exit status | message on stderr | path that must not be written | arguments
cases=(
  "missing input|1|tarnel-host: missing.wav: no such file|out.wav|render $bundle missing.wav out.wav"
  "input is a folder|1|tarnel-host: out: is a directory|o.wav|render $bundle out o.wav"
  "input is not a WAV|1|tarnel-host: notes.txt: not a WAV file, or it is damaged|o.wav|render $bundle notes.txt o.wav"
  "header rate 2 GHz|1|tarnel-host: rate2g.wav: its header gives a sample rate of 2000000000 Hz; rates from 8000 to 384000 Hz are rendered|o.wav|render $bundle rate2g.wav o.wav"
  "header rate 1 Hz|1|tarnel-host: rate1.wav: its header gives a sample rate of 1 Hz|o.wav|render $bundle rate1.wav o.wav"
  "output is a folder|1|tarnel-host: out/: is a directory||render $bundle g.wav out/"
  "output folder missing|1|tarnel-host: nowhere/o.wav: no such folder|nowhere/o.wav|render $bundle g.wav nowhere/o.wav"
  "state not a state|1|tarnel-host: preset.bin is not a Tarnel state, or it is damaged (the plug-in refused it)|o.wav|render $bundle g.wav o.wav --state preset.bin"
  "state missing|1|tarnel-host: tone.bin: no such file|o.wav|render $bundle g.wav o.wav --state tone.bin"
  "automation typo|1|tarnel-host: typo.txt: automation line 2 \"0.1 Drvie\\t20\\x01\": the plug-in has no parameter \"Drvie\"|o.wav|render $bundle g.wav o.wav --automation typo.txt"
  "automation missing|1|tarnel-host: moves.txt: no such file|o.wav|render $bundle g.wav o.wav --automation moves.txt"
  "value with another unit|1|tarnel-host: parameter \"Output\" does not accept the text \"6V\"; it takes a number from -20 to 20 with or without dB, or with k for thousands|o.wav|render $bundle g.wav o.wav --set Output=6V"
  "rate out of range|2|tarnel-host: --rate needs a whole number from 8000 to 384000, not \"1\"|o.wav|render $bundle g.wav o.wav --rate 1"
  "state load not a state|1|tarnel-host: preset.bin is not a Tarnel state, or it is damaged (the plug-in refused it)||state load $bundle preset.bin"
  "CLAP state not a state|1|tarnel-host: preset.bin is not a Tarnel state, or it is damaged (the plug-in refused it)|o.wav|render $clap g.wav o.wav --state preset.bin"
  "CLAP file missing|1|tarnel-host: the CLAP file nowhere.clap does not exist||params nowhere.clap"
  "state save to a folder|1|tarnel-host: out: is a directory||state save $bundle out"
  "gen-guitar folder missing|1|tarnel-host: nowhere/g.wav: no such folder|nowhere/g.wav|gen-guitar nowhere/g.wav"
  "editor scale|2|tarnel-host: --scale must be between 0.5 and 8||editor $bundle --scale 100"
  "editor save-state folder missing|1|tarnel-host: nowhere/tone.bin: no such folder|nowhere/tone.bin|editor $bundle --save-state nowhere/tone.bin"
  "editor save-state to a folder|1|tarnel-host: out: is a directory||editor $bundle --save-state out"
)
# One case: the exit status, and the message on stderr in the user's words.
run_case() {
  local name=$1 status=$2 message=$3 got
  read -r -a argv <<<"$4"
  "$host" "${argv[@]}" >stdout 2>stderr
  got=$?
  [ "$got" = "$status" ] || fail "$name: exit $got, not $status"
  grep -qF -- "$message" stderr || fail "$name: stderr lacks '$message':$(printf '\n')$(cat stderr)"
  if grep -qE "System error|basic_filebuf" stderr; then fail "$name: library wording: $(cat stderr)"; fi
}

for c in "${cases[@]}"; do
  IFS='|' read -r name status message target arguments <<<"$c"
  run_case "$name" "$status" "$message" "$arguments"
  check_nothing_written "$name" "$target"
done

# Values with their units, as the editor's value field takes them, in --set and in automation
# files, in every edition: the same sound as the plain numbers.
lv2_bundle="${bundle%.vst3}.lv2"
printf '0 HPF Frequency 400\n0.2 Output -6\n' >plain.txt
printf '0 HPF Frequency 400 Hz\n0.2 Output -6dB\n' >units.txt
for edition in "$bundle" "$lv2_bundle" "$clap"; do
  for pair in "Output=-6|Output=-6dB" "HPF Frequency=1000|HPF Frequency=1k" \
    "HPF Frequency=400|HPF Frequency=400 hz" "Output=-6.5|Output=-6,5 dB"; do
    "$host" render "$edition" g.wav plain.wav --set "${pair%|*}" >/dev/null 2>&1 &&
      "$host" render "$edition" g.wav units.wav --set "${pair#*|}" >/dev/null 2>&1 &&
      cmp -s plain.wav units.wav || fail "$edition: --set ${pair#*|} does not sound as ${pair%|*}"
  done
  "$host" render "$edition" g.wav plain.wav --automation plain.txt >/dev/null 2>&1 &&
    "$host" render "$edition" g.wav units.wav --automation units.txt >/dev/null 2>&1 &&
    cmp -s plain.wav units.wav || fail "$edition: an automation file with units sounds otherwise"
done
rm -f plain.wav units.wav

# An output that is a file the same command reads, under any name: refused, the file kept.
cp g.wav take.wav && cp g.wav take.orig && ln -s take.wav take-link.wav && ln take.wav take-hard.wav
mkdir -p sub
printf '0 Drive 20\n' >moves.txt && cp moves.txt moves.orig
"$host" state save "$bundle" tone.bin --set Drive=30 >/dev/null && cp tone.bin tone.orig
cp -r "$bundle" copy.vst3
library=$(find copy.vst3 -name '*.so' | head -n 1)
cp "$library" library.orig
cp "$clap" copy.clap && cp "$clap" clap.orig
# name | the file that must stay as it was | its copy | message on stderr | arguments
same_cases=(
  "same path|take.wav|take.orig|take.wav is the input (take.wav) as well; writing it would destroy it, so write to another file|render $bundle take.wav take.wav --set Drive=80"
  "another spelling|take.wav|take.orig|./sub/../take.wav is the input (take.wav) as well|render $bundle take.wav ./sub/../take.wav"
  "symbolic link|take.wav|take.orig|take-link.wav is the input (take.wav) as well|render $bundle take.wav take-link.wav"
  "hard link|take.wav|take.orig|take-hard.wav is the input (take.wav) as well|render $bundle take.wav take-hard.wav"
  "output is the state|tone.bin|tone.orig|tone.bin is --state's file (tone.bin) as well|render $bundle take.wav tone.bin --state tone.bin"
  "output is the automation|moves.txt|moves.orig|moves.txt is --automation's file (moves.txt) as well|render $bundle take.wav moves.txt --automation moves.txt"
  "state saved over the plug-in|$library|library.orig|$library is $library of the plug-in's bundle; write to another file|state save copy.vst3 $library"
  "state saved over the CLAP file|copy.clap|clap.orig|./copy.clap is the plug-in (copy.clap); write to another file|state save copy.clap ./copy.clap"
)
for c in "${same_cases[@]}"; do
  IFS='|' read -r name kept copy message arguments <<<"$c"
  run_case "$name" 1 "tarnel-host: $message" "$arguments"
  cmp -s "$kept" "$copy" || fail "$name: $kept was changed"
  check_nothing_written "$name" ""
done

# A data chunk that claims more than the file holds: refused by default, the frames present
# rendered when asked for (the float header of gen-guitar is 58 bytes, a frame 4).
head -c $((58 + 4 * 1000)) g.wav >cut.wav
"$host" render "$bundle" cut.wav cut-out.wav >stdout 2>stderr
got=$?
[ "$got" = 1 ] || fail "truncated: exit $got, not 1"
grep -qF "tarnel-host: cut.wav is truncated: its header claims 24000 frames, the file holds 1000 (--allow-truncated renders those)" stderr ||
  fail "truncated: $(cat stderr)"
check_nothing_written "truncated" cut-out.wav
"$host" render "$bundle" cut.wav cut-out.wav --allow-truncated >stdout 2>stderr || fail "--allow-truncated: $(cat stderr)"
grep -qF "rendered 1000 frames at 48000 Hz" stdout || fail "--allow-truncated: $(cat stdout)"

# Too long for the file: said before a sample is made, so a memory limit far below the
# signal's size is never reached (ASan's shadow memory needs an unlimited address space).
(
  ldd "$host" | grep -q libasan || ulimit -v 2000000
  "$host" gen-guitar long23k.wav --seconds 23000 >stdout 2>stderr
) && fail "gen-guitar --seconds 23000 succeeded"
grep -qF "tarnel-host: long23k.wav: too long for a WAV file: 23000 s of mono 32-bit float at 48000 Hz; a WAV file holds at most 22369 s (1073741811 frames)" stderr ||
  fail "gen-guitar too long: $(cat stderr)"
check_nothing_written "gen-guitar too long" long23k.wav

# A write that fails half-way: the file size limit stands in for a full disk everywhere.
(
  trap '' XFSZ
  ulimit -f 64
  "$host" render "$bundle" g.wav big.wav >stdout 2>stderr
) && fail "a write past the size limit succeeded"
grep -qF "tarnel-host: big.wav: the file would grow beyond the size allowed" stderr ||
  fail "size limit: $(cat stderr)"
check_nothing_written "size limit" big.wav

# A disk that is really full, where a private mount is allowed.
if unshare --mount true 2>/dev/null; then
  mkdir small
  unshare --mount bash -c '
    mount -t tmpfs -o size=64k tmpfs small || exit 77
    "$1" render "$2" g.wav small/full.wav >stdout 2>stderr
    echo $? >status
    ls -A small >left' _ "$host" "$bundle"
  if [ -f status ]; then
    [ "$(cat status)" = 1 ] || fail "full disk: exit $(cat status)"
    grep -qF "tarnel-host: small/full.wav: the disk is full" stderr || fail "full disk: $(cat stderr)"
    [ ! -s left ] || fail "full disk: left $(cat left)"
  else
    echo "note: no tmpfs could be mounted; the full disk case was skipped"
  fi
fi

# Interrupted: the render stops at its next block and writes nothing.
"$host" gen-guitar long.wav --seconds 120 >/dev/null
"$host" render "$bundle" long.wav long-out.wav --block 1 >stdout 2>stderr &
pid=$!
for _ in $(seq 200); do  # until its progress line shows that the blocks run
  grep -q rendering stderr && break
  sleep 0.05
done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" = 1 ] || fail "interrupt: exit $status"
grep -qF "tarnel-host: interrupted; nothing was written" stderr || fail "interrupt: $(cat stderr)"
check_nothing_written "interrupt" long-out.wav

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
