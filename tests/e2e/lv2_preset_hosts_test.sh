#!/usr/bin/env bash
# Real LV2 hosts loading the factory presets, which hand the plug-in a state of port values
# only: no host logs an error line. lv2file renders each preset, and the sound is the VST 3
# edition's with that factory program selected; jalv, on a JACK server of its own with the
# dummy driver, starts the plug-in and loads both presets.
#
#   lv2_preset_hosts_test.sh TARNEL_HOST VST3_BUNDLE LV2_BUNDLE
set -u
. "$(dirname "$0")/skip.sh"
. "$(dirname "$0")/lv2_path.sh"
host=$1
vst3=$2
lv2=$3
for tool in lv2file jalv jackd jack_wait; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian lv2file, jalv, jackd2)"
done
work=$(mktemp -d)
jackd_pid=
cleanup() {
  [ -z "$jackd_pid" ] || { kill "$jackd_pid" 2>/dev/null; wait "$jackd_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
private_lv2_path "$lv2" "$work/lv2"
uri=https://quellmark.audio/plugins/tarnel
sound="$(dirname "$0")/../../tools/wav-sound"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

"$host" gen-guitar "$work/guitar.wav" --seconds 2 >/dev/null || { echo "FAIL: gen-guitar"; exit 1; }
program=0
for preset in Tarnel "High Gain"; do
  lv2file -i "$work/guitar.wav" -o "$work/lv2.wav" -P "$preset" -c 1:stereo_in_left \
    -c 1:stereo_in_right "$uri" >"$work/lv2file.out" 2>&1 || fail "lv2file -P \"$preset\""
  if grep -q "heddle:" "$work/lv2file.out"; then fail "lv2file -P \"$preset\": $(cat "$work/lv2file.out")"; fi
  "$host" render "$vst3" "$work/guitar.wav" "$work/vst3.wav" --program $program >/dev/null ||
    fail "tarnel-host render --program $program"
  cmp -s <("$sound" "$work/lv2.wav") <("$sound" "$work/vst3.wav") ||
    fail "lv2file's preset \"$preset\" does not sound as program $program"
  program=$((program + 1))
done

server=tarnel-test-$$
JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 \
  >"$work/jackd.log" 2>&1 &
jackd_pid=$!
export JACK_DEFAULT_SERVER=$server
timeout 20 jack_wait -w -s "$server" >/dev/null 2>&1 || { cat "$work/jackd.log"; echo "FAIL: jackd did not start"; exit 1; }
# jalv reads its commands from stdin and exits at its end; the pauses let each take effect.
{
  sleep 1
  echo "preset $uri#preset_high_gain"
  sleep 1
  echo "preset $uri#preset_tarnel"
  sleep 1
} | timeout 30 jalv -n tarnel-test -x "$uri" >"$work/jalv.out" 2>"$work/jalv.err"
grep -q "^Plugin: *$uri" "$work/jalv.out" || fail "jalv did not run the plug-in: $(cat "$work/jalv.out" "$work/jalv.err")"
if grep -q "error" "$work/jalv.err"; then fail "jalv logged: $(cat "$work/jalv.err")"; fi

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
