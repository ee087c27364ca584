#!/usr/bin/env bash
# lilv's tools see the amplifier's LV2 bundle as every lilv-based host does: lv2ls lists the
# plug-in, lv2info its ports, presets and editor.
set -u
. "$(dirname "$0")/skip.sh"
. "$(dirname "$0")/lv2_path.sh"
bundle="$1"
for tool in lv2ls lv2info; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (lilv-utils)"
done
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_lv2_path "$bundle" "$work/lv2" /usr/lib/lv2
uri=https://quellmark.audio/plugins/tarnel

lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"
info=$(lv2info "$uri")
for line in "Name: *Tarnel" "Class: *Distortion Plugin" "Author: *Quellmark" \
  "$uri#ui" "Class: *http://lv2plug.in/ns/extensions/ui#X11UI" \
  "Extension Data: *http://lv2plug.in/ns/ext/state#interface" "High Gain" "^[[:space:]]*Tarnel$"; do
  grep -qE "$line" <<<"$info" || { echo "$info"; fail "lv2info shows no \"$line\""; }
done
symbols=$(sed -n 's/^[[:space:]]*Symbol:[[:space:]]*//p' <<<"$info" | tr '\n' ' ')
expected="model drive bias output process hpf_frequency hpf_resonance noise trim_flags sample_rate "
expected+="stereo_in_left stereo_in_right stereo_out_left stereo_out_right "
[ "$symbols" = "$expected" ] || fail "ports in index order: $symbols"
grep -q '3.0 = "MB 1""' <<<"$info" || fail "no MB 1\" scale point"

echo "PASS"
