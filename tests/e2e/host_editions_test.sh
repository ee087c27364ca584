#!/usr/bin/env bash
# tarnel-host drives both editions alike: the same render of the VST 3 and the LV2 bundle
# writes the same sound and prints the same lines, with automation at any frame (the LV2 runs
# are split at each change, as hosts with sample-accurate automation run them) and any block
# size; states saved through either edition render alike; the LV2 edition's info, params and
# programs show what it serves, and the editor command says plainly that it opens VST 3 only.
#
#   host_editions_test.sh TARNEL_HOST VST3_BUNDLE LV2_BUNDLE
set -u
host=$1
vst3=$(realpath "$2")
lv2=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/vst3" "$work/lv2"
sound="$(realpath "$(dirname "$0")/../../tools/wav-sound")"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

"$host" gen-guitar "$work/guitar.wav" --seconds 2 >/dev/null || { echo "FAIL: gen-guitar"; exit 1; }
"$host" gen-guitar "$work/guitar44.wav" --seconds 1 --rate 44100 >/dev/null
cat >"$work/moves.txt" <<'EOF'
0.00 Drive 20
0.25 Model 4
0.40 HPF Frequency 800
0.55 Output -6
0.70 Process 1
0.85 Drive -40
1.10 Bias 30
1.30 Program 1
1.60 Noise -40
EOF

# Runs the host in each edition's folder with the bundle in place of BUNDLE; 0 when both
# printed the same and wrote files of the same sound.
both() {
  local edition bundle
  for edition in vst3 lv2; do
    bundle=$vst3
    [ "$edition" = lv2 ] && bundle=$lv2
    (cd "$work/$edition" && "$host" "${@/#BUNDLE/$bundle}" >stdout 2>stderr; echo "exit $?" >>stdout)
  done
  cmp -s "$work/vst3/stdout" "$work/lv2/stdout" || return 1
  local f
  for f in "$work"/vst3/*.wav; do
    [ -e "$f" ] || continue
    cmp -s <("$sound" "$f") <("$sound" "$work/lv2/$(basename "$f")") || return 1
  done
  rm -f "$work"/vst3/*.wav "$work"/lv2/*.wav
}

in=$work/guitar.wav
renders=(
  "--set Model=3 --set Process=1 --set Drive=35 --set Bias=-10 --set Output=-3"
  "--set Model=Radio --set Process=STEREO --set HPF\ Frequency=250"
  "--program 1"
  "--set Drive=-60 --set Drive=80"
  "--set Model=5 --set Drive=50 --float"
  "--set Model=6 --block 1"
  "--automation $work/moves.txt"
  "--automation $work/moves.txt --block 1"
  "--automation $work/moves.txt --block 4096"
  "--set Model=9"
)
for r in "${renders[@]}"; do
  eval "args=($r)"
  both render BUNDLE "$in" out.wav "${args[@]}" || fail "render $r: $(cat "$work"/*/stdout "$work"/*/stderr)"
done
both render BUNDLE "$work/guitar44.wav" out.wav --set Model=2 --rate 44100 || fail "render at 44.1 kHz"

# A state saved through each edition, with edits in an order that shapes the level
# compensation, renders alike; each edition refuses the other's file.
for sets in "--set Drive=-30 --set Model=3" "--set Program=1 --set Output=4"; do
  eval "args=($sets)"
  for edition in vst3 lv2; do
    bundle=$vst3
    [ "$edition" = lv2 ] && bundle=$lv2
    "$host" state save "$bundle" "$work/$edition/tone.state" "${args[@]}" >/dev/null || fail "state save $sets"
    "$host" render "$bundle" "$in" "$work/$edition/out.wav" --state "$work/$edition/tone.state" >/dev/null
  done
  cmp -s <("$sound" "$work/vst3/out.wav") <("$sound" "$work/lv2/out.wav") || fail "state $sets"
done
"$host" state load "$lv2" "$work/vst3/tone.state" >/dev/null 2>"$work/err" && fail "LV2 took a VST 3 state"
grep -qF "tone.state is not a Tarnel LV2 state, or it is damaged" "$work/err" || fail "LV2 refusal: $(cat "$work/err")"
"$host" state load "$lv2" "$work/lv2/tone.state" >"$work/out" || fail "state load of an LV2 state"
grep -qE '^3 +Output +output +dB .* 4$' "$work/out" || fail "the loaded state's Output: $(cat "$work/out")"

"$host" info "$lv2" >"$work/out" || fail "info"
grep -qE '^uri +https://quellmark.audio/plugins/tarnel$' "$work/out" || fail "info: $(cat "$work/out")"
"$host" params "$lv2" >"$work/out" || fail "params"
grep -qE '^5 +HPF Frequency +hpf_frequency +Hz +0 +2 +20000 +100 ' "$work/out" || fail "params: $(cat "$work/out")"
"$host" programs "$lv2" >"$work/out" || fail "programs"
grep -qE '^ +1 +High Gain +<https://quellmark.audio/plugins/tarnel#preset_high_gain>$' "$work/out" ||
  fail "programs: $(cat "$work/out")"
DISPLAY= "$host" editor "$lv2" >/dev/null 2>"$work/err" && fail "editor took an LV2 bundle"
grep -qF "is an LV2 bundle; the editor command opens VST 3 editors" "$work/err" || fail "editor: $(cat "$work/err")"
"$host" params "$work" >/dev/null 2>"$work/err" && fail "params took a folder"
grep -qF "not a plug-in bundle; tarnel-host loads " "$work/err" || fail "not a bundle: $(cat "$work/err")"

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
