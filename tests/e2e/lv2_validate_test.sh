#!/usr/bin/env bash
# An LV2 bundle as lilv-based hosts see it: lv2ls lists the plug-in its manifest names, and
# lv2_validate (Debian lv2-dev) finds nothing wrong in its Turtle against the LV2 schemas.
set -u
. "$(dirname "$0")/skip.sh"
. "$(dirname "$0")/lv2_path.sh"
bundle="$1"
for tool in lv2ls lv2_validate; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (lilv-utils, lv2-dev)"
done
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_lv2_path "$bundle" "$work/lv2" /usr/lib/lv2
uri=$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')
[ -n "$uri" ] || fail "the manifest names no plug-in"
lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"

validated=$(lv2_validate "$bundle"/*.ttl 2>&1)
echo "$validated" | tail -n 1
grep -q "^Found 0 errors" <<<"$validated" || { echo "$validated"; fail "lv2_validate"; }
# The validator does look: a misspelt property is found.
plugin_file=$(grep -l "lv2:port" "$bundle"/*.ttl | head -n 1)
sed 's/lv2:minimum/lv2:minimun/' "$plugin_file" >"$work/broken.ttl"
broken=$(lv2_validate "$work/broken.ttl" 2>&1)
grep -q "^Found 0 errors" <<<"$broken" && fail "lv2_validate passes a misspelt property"
echo "PASS"
