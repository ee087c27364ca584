#!/usr/bin/env bash
# The LV2 edition sounds exactly as the VST 3 edition: lv2apply renders the demo guitar with
# -c settings for every model, mono and stereo, and tarnel-host renders it through the VST 3
# bundle in lv2apply's blocks of one frame; each preset, read from presets.ttl, against its
# factory program. The two hosts lay out their WAV headers differently; the sound (format and
# samples) must be the same bytes.
set -u
. "$(dirname "$0")/skip.sh"
. "$(dirname "$0")/lv2_path.sh"
host="$1"
vst3="$2"
lv2="$3"
command -v lv2apply >/dev/null || skip "lv2apply (Debian lilv-utils) is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_lv2_path "$lv2" "$work/lv2"
"$host" gen-guitar "$work/guitar.wav" --seconds 6 >/dev/null || { echo "FAIL: gen-guitar"; exit 1; }

sound="$(dirname "$0")/../../tools/wav-sound"
same_sound() { cmp <("$sound" "$work/lv2.wav") <("$sound" "$work/vst3.wav"); }

failed=0
for model in 0 1 2 3 4 5 6; do
  for process in 0 1; do
    lv2apply -i "$work/guitar.wav" -o "$work/lv2.wav" -c model $model -c process $process \
      -c drive 35 -c bias -20 -c output -3 -c hpf_frequency 250 https://quellmark.audio/plugins/tarnel \
      || { echo "FAIL: lv2apply"; exit 1; }
    # Out of ID order (Process before the trim controls) and with Drive twice: render sends
    # each setting once, with its last value, in ID order, as lv2apply's first run hands over
    # its ports.
    "$host" render "$vst3" "$work/guitar.wav" "$work/vst3.wav" --block 1 \
      --set Process=$process --set Output=-3 --set "HPF Frequency=250" --set Drive=10 \
      --set Model=$model --set Bias=-20 --set Drive=35 >/dev/null \
      || { echo "FAIL: tarnel-host render"; exit 1; }
    if same_sound; then
      echo "model $model process $process: identical ($(stat -c %s "$work/lv2.wav") bytes)"
    else
      echo "model $model process $process: DIFFERENT"
      failed=1
    fi
  done
done

# A preset's settings as an LV2 host reads them from the bundle's presets.ttl, as -c options.
preset_settings() {
  sordi "$lv2/presets.ttl" | awk -v preset="<https://quellmark.audio/plugins/tarnel#$1>" '
    $1 == preset && $2 ~ /#port>$/ { port[$3] = 1 }
    $2 ~ /presets#value>$/ { split($3, v, "\""); value[$1] = v[2] }
    $2 ~ /#symbol>$/ { split($3, s, "\""); symbol[$1] = s[2] }
    END { for (b in port) printf "-c %s %s\n", symbol[b], value[b] }'
}
# Each preset sounds as the factory program it was made from.
if command -v sordi >/dev/null; then
  program=0
  for preset in preset_tarnel preset_high_gain; do
    settings=$(preset_settings $preset)
    [ "$(wc -l <<<"$settings")" = 8 ] || { echo "FAIL: $preset sets: $settings"; exit 1; }
    # shellcheck disable=SC2086 # one word per option and value
    lv2apply -i "$work/guitar.wav" -o "$work/lv2.wav" $settings \
      https://quellmark.audio/plugins/tarnel || { echo "FAIL: lv2apply"; exit 1; }
    "$host" render "$vst3" "$work/guitar.wav" "$work/vst3.wav" --block 1 --program $program \
      >/dev/null || { echo "FAIL: tarnel-host render"; exit 1; }
    if same_sound; then
      echo "$preset and program $program: identical"
    else
      echo "$preset and program $program: DIFFERENT"
      failed=1
    fi
    program=$((program + 1))
  done
else
  echo "sordi (Debian sordi) is not installed: the presets are not compared"
fi
[ "$failed" = 0 ] || { echo "FAIL"; exit 1; }
echo "PASS"
