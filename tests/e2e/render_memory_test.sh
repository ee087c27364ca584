#!/usr/bin/env bash
# render streams: the resident memory of a render does not grow with the input's length. A
# 10-second and a 300-second stereo take are rendered; holding the longer one in memory, in
# and out, would take more than 200 MB beyond the shorter.
#
#   render_memory_test.sh TARNEL_HOST BUNDLE
set -u
. "$(dirname "$0")/skip.sh"
host=$1
bundle=$2
for tool in sox /usr/bin/time; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian sox, time)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Max resident set size in KB of one render of an input of `seconds`.
peak_kb() {
  local seconds=$1
  sox -V1 -n -r 48000 -c 2 -b 16 "$work/in.wav" synth "$seconds" pluck 220 vol 0.5 || exit 1
  /usr/bin/time -f %M -o "$work/rss" "$host" render "$bundle" "$work/in.wav" "$work/out.wav" \
    >/dev/null 2>"$work/err" || { cat "$work/err"; echo "FAIL: render of $seconds s"; exit 1; }
  cat "$work/rss"
}
short=$(peak_kb 10)
long=$(peak_kb 300)
growth=$((long - short))
echo "max RSS: $short KB for 10 s, $long KB for 300 s (grows $growth KB)"
# 30 times the audio may cost a little more in the allocator's and libsndfile's buffers.
[ "$growth" -lt 16384 ] || { echo "FAIL: memory grows with the length"; exit 1; }
echo "PASS"
