#!/usr/bin/env bash
# A real host's scanner must find the class, report no error, and put the plug-in into the
# category and version its browser shows.
set -u
. "$(dirname "$0")/skip.sh"
bundle="$1"
version="$2"
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || skip "$scanner is not installed (Debian package ardour)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(HOME="$home" XDG_CACHE_HOME="$home/cache" LD_LIBRARY_PATH=/usr/lib/ardour7 \
  timeout 120 "$scanner" -f -v "$bundle" 2>&1)
echo "$out"
fail() { echo "FAIL: $*"; exit 1; }
grep -q "Found Plugin: Tarnel" <<<"$out" || fail "no 'Found Plugin: Tarnel'"
grep -qi "error" <<<"$out" && fail "the scanner reported an error"
record=$(cat "$home"/cache/ardour7/vst/*.v3i 2>/dev/null) || fail "no cache record written"
echo "$record"
grep -q 'name="Tarnel"' <<<"$record" || fail "cache record lacks name Tarnel"
grep -q 'vendor="Quellmark"' <<<"$record" || fail "cache record lacks vendor Quellmark"
grep -q 'n_inputs="2" n_outputs="2"' <<<"$record" || fail "cache record lacks stereo buses"
grep -q 'category="Fx|Distortion"' <<<"$record" || fail "cache record lacks category Fx|Distortion"
grep -q "version=\"$version\"" <<<"$record" || fail "cache record lacks version $version"
grep -q 'sdk-version="VST 3[.]' <<<"$record" || fail "cache record lacks an SDK version"
echo "PASS"
