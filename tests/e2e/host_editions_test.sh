#!/usr/bin/env bash
# tarnel-host drives every edition alike: the same render of the VST 3 bundle, the LV2 bundle
# and the CLAP file writes the same sound and prints the same lines, with automation at any
# frame (the LV2 runs are split at each change, as hosts with sample-accurate automation run
# them; the CLAP events carry their offsets) and any block size or rate; states saved through
# any edition render alike, and the VST 3 and CLAP editions take each other's; each edition's
# info, params and programs show what it serves, and the editor command says plainly that it
# opens VST 3 only.
#
#   host_editions_test.sh TARNEL_HOST VST3_BUNDLE LV2_BUNDLE CLAP_FILE
set -u
host=$1
vst3=$(realpath "$2")
lv2=$(realpath "$3")
clap=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/vst3" "$work/lv2" "$work/clap"
declare -A plugin=([vst3]=$vst3 [lv2]=$lv2 [clap]=$clap)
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
# Normalized positions of controls whose range is linear in every edition (HPF Frequency's
# curve is each format's own), and of the program.
cat >"$work/positions.txt" <<'EOF'
0.10 Drive 0.7
0.30 Model 0.75
0.50 Process 0.5
0.70 Output 0.2
0.90 Program 1
1.20 Noise 0.9
EOF
# Changes at one frame as the VST 3 edition's queues hand them over, which shapes the level
# compensation: one per parameter, the last (0.05 s), a parameter that changed earlier in the
# block first (at 0.15 s in blocks of 4096, Drive before Output), a program among them.
cat >"$work/crowded.txt" <<'EOF'
0.05 Drive -30
0.05 Drive 30
0.10 Drive 20
0.10 Output -3
0.15 Output 2
0.15 Drive -10
0.20 Output 4
0.20 Drive 10
0.20 Program 1
0.20 Bias 10
0.30 Program 0
0.30 Model 5
EOF

# Runs the host in the folder of the VST 3 edition and of each edition named before "--", with
# that edition's plug-in in place of BUNDLE; 0 when all printed the same and wrote files of the
# same sound, else it names the editions that differ.
alike() {
  local editions=(vst3) edition f differ=()
  while [ "$1" != -- ]; do
    editions+=("$1")
    shift
  done
  shift
  for edition in "${editions[@]}"; do
    (cd "$work/$edition" && "$host" "${@/#BUNDLE/${plugin[$edition]}}" >stdout 2>stderr; echo "exit $?" >>stdout)
  done
  for edition in "${editions[@]:1}"; do
    cmp -s "$work/vst3/stdout" "$work/$edition/stdout" || { differ+=("$edition"); continue; }
    for f in "$work"/vst3/*.wav; do
      [ -e "$f" ] || continue
      cmp -s <("$sound" "$f") <("$sound" "$work/$edition/$(basename "$f")") || differ+=("$edition")
    done
  done
  rm -f "$work"/*/*.wav
  [ "${#differ[@]}" = 0 ] || { echo "${differ[*]} differ from vst3"; return 1; }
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
  "--normalized --set Model=0.75 --set Process=0.5 --set Drive=0.3 --set Noise=0.2"
  "--normalized --automation $work/positions.txt --block 100"
  "--rate 96000 --set Model=4 --automation $work/moves.txt"
)
for r in "${renders[@]}"; do
  eval "args=($r)"
  said=$(alike lv2 clap -- render BUNDLE "$in" out.wav "${args[@]}") ||
    fail "render $r: $said: $(cat "$work"/*/stdout "$work"/*/stderr)"
done
said=$(alike lv2 clap -- render BUNDLE "$work/guitar44.wav" out.wav --set Model=2 --rate 44100) ||
  fail "render at 44.1 kHz: $said"
for block in 512 1 4096; do
  said=$(alike clap -- render BUNDLE "$in" out.wav --automation "$work/crowded.txt" --block "$block") ||
    fail "changes at one frame, blocks of $block: $said"
done

# A state saved through each edition, with edits in an order that shapes the level
# compensation, renders alike; the VST 3 and CLAP editions play each other's, the LV2 edition
# refuses theirs and the CLAP edition the LV2 one's.
for sets in "--set Drive=-30 --set Model=3" "--set Program=1 --set Output=4"; do
  eval "args=($sets)"
  for edition in vst3 lv2 clap; do
    "$host" state save "${plugin[$edition]}" "$work/$edition/tone.state" "${args[@]}" >/dev/null ||
      fail "$edition: state save $sets"
    "$host" render "${plugin[$edition]}" "$in" "$work/$edition/out.wav" --state "$work/$edition/tone.state" >/dev/null
  done
  "$host" render "$clap" "$in" "$work/clap/vst3s.wav" --state "$work/vst3/tone.state" >/dev/null
  "$host" render "$vst3" "$in" "$work/vst3/claps.wav" --state "$work/clap/tone.state" >/dev/null
  for wav in lv2/out clap/out clap/vst3s vst3/claps; do
    cmp -s <("$sound" "$work/vst3/out.wav") <("$sound" "$work/$wav.wav") || fail "state $sets: $wav.wav"
  done
  rm -f "$work"/*/*.wav
done
"$host" state load "$lv2" "$work/vst3/tone.state" >/dev/null 2>"$work/err" && fail "LV2 took a VST 3 state"
grep -qF "tone.state is not a Tarnel LV2 state, or it is damaged" "$work/err" || fail "LV2 refusal: $(cat "$work/err")"
"$host" state load "$clap" "$work/lv2/tone.state" >/dev/null 2>"$work/err" && fail "CLAP took an LV2 state"
grep -qF "tone.state is not a Tarnel state, or it is damaged (the plug-in refused it)" "$work/err" ||
  fail "CLAP refusal: $(cat "$work/err")"
"$host" state load "$lv2" "$work/lv2/tone.state" >"$work/out" || fail "state load of an LV2 state"
grep -qE '^3 +Output +output +dB .* 4$' "$work/out" || fail "the loaded state's Output: $(cat "$work/out")"

# Loaded into the CLAP edition, a VST 3 state shows the controls' ranges, defaults and texts as
# the VST 3 edition shows them (the host's own Program starts at the first program).
controls() {
  sed -E 's/  +/|/g' | awk -F'|' 'NF > 6 && $2 != "Program" { print $1, $2, $(NF-6), $(NF-5), $(NF-4), $NF }'
}
"$host" state save "$vst3" "$work/vst3/edited.state" --set Model=Radio --set "HPF Frequency=565" \
  --set Bias=41 >/dev/null
for edition in vst3 clap; do
  "$host" state load "${plugin[$edition]}" "$work/vst3/edited.state" | controls >"$work/$edition/params"
done
cmp -s "$work/vst3/params" "$work/clap/params" || fail "CLAP params: $(diff "$work/vst3/params" "$work/clap/params")"
grep -qx '5 HPF Frequency 2 20000 100 565' "$work/clap/params" || fail "CLAP params: $(cat "$work/clap/params")"

"$host" info "$lv2" >"$work/out" || fail "info"
grep -qE '^uri +https://quellmark.audio/plugins/tarnel$' "$work/out" || fail "info: $(cat "$work/out")"
"$host" params "$lv2" >"$work/out" || fail "params"
grep -qE '^5 +HPF Frequency +hpf_frequency +Hz +0 +2 +20000 +100 ' "$work/out" || fail "params: $(cat "$work/out")"
"$host" programs "$lv2" >"$work/out" || fail "programs"
grep -qE '^ +1 +High Gain +<https://quellmark.audio/plugins/tarnel#preset_high_gain>$' "$work/out" ||
  fail "programs: $(cat "$work/out")"
"$host" info "$clap" >"$work/out" || fail "CLAP info"
for line in '^  id +audio\.quellmark\.tarnel$' '^  features +audio-effect, distortion, stereo, mono$' \
  '^factories +clap\.plugin-factory, clap\.preset-discovery-factory/2' '^  extensions +.*clap\.state' \
  '^  presets +2$'; do
  grep -qE "$line" "$work/out" || fail "CLAP info lacks $line: $(cat "$work/out")"
done
"$host" params "$clap" >"$work/out" || fail "CLAP params"
grep -qE '^8 +Program +Program +1 +0 +1 +0 +0 +0x8008 list,program ' "$work/out" ||
  fail "CLAP params: $(cat "$work/out")"
"$host" programs "$clap" >"$work/out" || fail "CLAP programs"
grep -qE '^ +1 +High Gain +\(load key 1\)$' "$work/out" || fail "CLAP programs: $(cat "$work/out")"
for edition in lv2 clap; do
  DISPLAY= "$host" editor "${plugin[$edition]}" >/dev/null 2>"$work/err" && fail "editor took the $edition edition"
  grep -qE "is an? (LV2 bundle|CLAP file); the editor command opens VST 3 editors" "$work/err" ||
    fail "editor: $(cat "$work/err")"
done
"$host" params "$work" >/dev/null 2>"$work/err" && fail "params took a folder"
grep -qF "not a plug-in bundle; tarnel-host loads " "$work/err" || fail "not a bundle: $(cat "$work/err")"

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
