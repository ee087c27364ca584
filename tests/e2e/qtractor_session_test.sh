#!/usr/bin/env bash
# Qtractor with Tarnel.clap as the insert of a stereo audio track, under the X server with_xvfb.sh
# gives it and a JACK server of the test's own: the session plays a tone through the amp, the
# editor opens inside Qtractor's window and two edits in it are saved; a new Qtractor process
# reopens the session, plays it, takes one more edit and saves again. The state Qtractor keeps
# must then hold all three edits, and the values it lists must match.
#   qtractor_session_test.sh TARNEL_CLAP TARNEL_VST3 TARNEL_HOST ALSA_SEQ_STANDIN
# TARNEL_QTRACTOR_SCREENSHOT=<file.png> keeps a screenshot of the editor inside Qtractor.
set -u
clap=$(realpath "$1") vst3=$(realpath "$2") host=$(realpath "$3") standin=$(realpath "$4")
if ! command -v qtractor >/dev/null; then
  echo "SKIP: Qtractor is not installed (Debian package qtractor)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }
for tool in jackd jack_rec xdotool sox python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# JACK registers its servers in /dev/shm, where servers that other programs ended uncleanly stay
# until it refuses to start one more: where the test may, its servers get a /dev/shm of their own.
if [ -z "${TARNEL_OWN_SHM:-}" ] && unshare --mount true 2>/dev/null; then
  exec env TARNEL_OWN_SHM=1 unshare --mount --propagation private "$0" "$@"
fi
if [ -n "${TARNEL_OWN_SHM:-}" ]; then
  mount -t tmpfs -o size=256m tmpfs /dev/shm || fail "no /dev/shm of the test's own"
fi

work=$(mktemp -d)
jack_name="tarnel-qtractor-$$"
jack_pid=""
qtractor_pid=""
# Qtractor may ask before it ends; a test that failed half-way does not wait for that.
finish() {
  [ -n "$qtractor_pid" ] && kill -KILL "$qtractor_pid" 2>/dev/null
  [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

export HOME="$work/home" CLAP_PATH="$work/clap" JACK_DEFAULT_SERVER="$jack_name"
mkdir -p "$HOME" "$CLAP_PATH" "$work/session"
ln -s "$clap" "$CLAP_PATH/Tarnel.clap"
jackd --no-realtime -n "$jack_name" -d dummy -r 48000 -p 256 >"$work/jack.log" 2>&1 &
jack_pid=$!
sox -n -r 48000 -c 2 -b 16 "$work/session/tone.wav" synth 4 sine 220 gain -12 || fail "sox"

session="$work/session/amp.qtr"
cat >"$session" <<EOF
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="amp">
 <properties>
  <directory>$work/session</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <files>
  <audio-list>
   <file name="tone.wav">tone.wav</file>
  </audio-list>
 </files>
 <tracks>
  <track type="audio" name="Guitar">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <clips>
    <clip name="tone">
     <properties>
      <name>tone</name>
      <start>0</start>
      <offset>0</offset>
      <length>192000</length>
     </properties>
     <audio-clip>
      <filename>tone.wav</filename>
     </audio-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="CLAP">
     <filename>$CLAP_PATH/Tarnel.clap</filename>
     <index>0</index>
     <label>Tarnel</label>
     <activated>1</activated>
     <editor-pos>1030,40</editor-pos>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
EOF

# The newest visible window whose title matches; waits up to ten seconds.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# click WINDOW X Y [COUNT]: a click at a point of a window, as the user makes it.
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat "${4:-1}" --delay 100 1
  sleep 0.5
}
# The points of Qtractor's main window and of the amp head used below.
menu_file=(20 8) menu_save=(55 99) menu_exit=(45 169) play=(240 77) insert=(176 180)
model_mb8=(340 426) model_4x12=(472 426) stereo=(700 429)

# run NAME EDITS...: opens the session, plays it for three seconds while recording Qtractor's
# output, opens the editor, clicks the given points of it, saves and quits.
run() {
  local name=$1
  shift
  LD_PRELOAD="$standin" qtractor "$session" >"$work/$name.log" 2>&1 &
  qtractor_pid=$!
  local main
  main=$(window "amp\.qtr") || fail "$name: Qtractor showed no window"
  sleep 2
  jack_rec -f "$work/$name.wav" -d 3 -b 16 Qtractor:Master/out_1 Qtractor:Master/out_2 \
    >"$work/$name.rec.log" 2>&1 &
  local rec=$!
  click "$main" "${play[@]}"
  wait "$rec" || fail "$name: jack_rec could not record Qtractor's output"
  click "$main" "${play[@]}"
  click "$main" "${insert[@]}" 2
  local editor
  editor=$(window "Tarnel - Guitar") || fail "$name: the editor did not open"
  sleep 1
  for point in "$@"; do
    # shellcheck disable=SC2086 # two coordinates
    click "$editor" $point
  done
  sleep 1
  if [ "$name" = first ] && [ -n "${TARNEL_QTRACTOR_SCREENSHOT:-}" ]; then
    import -display "$DISPLAY" -window root "$TARNEL_QTRACTOR_SCREENSHOT"
  fi
  click "$main" "${menu_file[@]}"
  click "$main" "${menu_save[@]}"
  sleep 1
  click "$main" "${menu_file[@]}"
  click "$main" "${menu_exit[@]}"
  for _ in $(seq 100); do
    kill -0 "$qtractor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$qtractor_pid" 2>/dev/null && fail "$name: Qtractor did not quit"
  wait "$qtractor_pid"
  qtractor_pid=""
  if grep -E "heddle: (exception|panic)" "$work/$name.log"; then fail "$name: the plug-in faulted"; fi
  # A 220 Hz tone at -12 dBFS played through the track: Qtractor's output holds sound.
  rms[$name]=$(sox "$work/$name.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
  echo "$name: Qtractor's output RMS ${rms[$name]}"
  python3 -c "import sys; sys.exit(0 if float('${rms[$name]}') > 0.01 else 1)" ||
    fail "$name: Qtractor's output was silent"
}
declare -A rms

# The plug-in's state as Qtractor keeps it (base64 of a 4-byte length and zlib data), and the
# values it lists for the parameters.
state_blob() {
  python3 - "$session" "$1" <<'PY'
import base64, re, sys, zlib
xml = open(sys.argv[1]).read()
m = re.search(r'<config key="state">([^<]*)</config>', xml)
if not m:
    sys.exit("no state in the session")
data = base64.b64decode("".join(m.group(1).split()))
open(sys.argv[2], "wb").write(zlib.decompress(data[4:]))
PY
}
param() {
  grep -o "<param [^>]*name=\"$1\"[^>]*>[^<]*" "$session" | sed 's/.*>//'
}
expect_state() {
  local table
  state_blob "$work/state.bin" || fail "$1: the saved session holds no Tarnel state"
  table=$("$host" state load "$vst3" "$work/state.bin") || fail "$1: the VST 3 edition refused the state"
  echo "$table"
  grep -Eq "Model .*$2" <<<"$table" || fail "$1: the state's Model is not $2"
  grep -Eq "Process .*STEREO" <<<"$table" || fail "$1: the state's Process is not STEREO"
  [ "$(param Model)" = "$3" ] || fail "$1: Qtractor lists Model $(param Model), not $3"
  [ "$(param Process)" = 1 ] || fail "$1: Qtractor lists Process $(param Process), not 1"
}

run first "${model_4x12[*]}" "${stereo[*]}"
expect_state "first run" '4x12 >' 6
# The new process must restore Process from the state: only Model is edited again.
run second "${model_mb8[*]}"
expect_state "second run" 'MB 8"' 4
# The second run played the restored settings, a cabinet the first did not have: the amp is in
# the track's path, and what it plays after reopening is what was saved.
python3 -c "import math, sys; sys.exit(abs(20 * math.log10(${rms[second]} / ${rms[first]})) > 1)" &&
  fail "the reopened session sounds as the first did"
echo "PASS"
