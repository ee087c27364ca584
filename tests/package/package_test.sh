#!/usr/bin/env bash
# The Debian packages in OUT as a user gets them: lintian finds nothing to warn about, dpkg -i
# installs them, Ardour and lilv find the plug-in in the system's folders without being told and
# Qtractor's scanner reads the CLAP edition there, the programs and their manuals are where the
# shell and man look, tarnel plays on a JACK server, the installed editions sound as
# the build BUILD's do, the debug symbols match the stripped binaries, and dpkg -r removes every
# file. It changes the machine, so it runs alone and as root.
#
#   package_test.sh OUT BUILD
set -u
. "$(dirname "$0")/../e2e/skip.sh"
out="$1"
build="$2"
deb=$(ls "$out"/tarnel_*.deb)
symbols=$(ls "$out"/tarnel-dbgsym_*.deb)
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
for tool in lintian dpkg-deb ardour7-lua lv2ls lv2info man jackd jack_wait jack_lsp; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (tools/deps.txt lists its package)"
done
scanner=/usr/lib/ardour7/ardour-vst3-scanner
qtractor_scan=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || skip "$scanner is not installed (Debian package ardour)"
[ -x "$qtractor_scan" ] || skip "$qtractor_scan is not installed (Debian package qtractor)"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
version=$(dpkg-deb -f "$deb" Version)
uri=https://quellmark.audio/plugins/tarnel
vst3=/usr/lib/vst3/Tarnel.vst3
lv2=/usr/lib/lv2/Tarnel.lv2
clap=/usr/lib/clap/Tarnel.clap
mapfile -t files < <(for package in "$deb" "$symbols"; do
  dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\.||'
done)

if dpkg -s tarnel >/dev/null 2>&1; then
  echo "FAIL: a tarnel package is installed already; dpkg -r tarnel first"
  exit 1
fi
for file in "${files[@]}"; do
  [ -e "$file" ] && { echo "FAIL: $file is there before the package is installed"; exit 1; }
done
work=$(mktemp -d)
jackd_pid=
cleanup() {
  [ -z "$jackd_pid" ] || kill "$jackd_pid" 2>/dev/null
  dpkg -r tarnel-dbgsym tarnel >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

echo "== lintian"
lintian --pedantic --display-info --fail-on error,warning "$deb" "$symbols" 2>&1 |
  grep -v 'running with root privileges' || true
[ "${PIPESTATUS[0]}" = 0 ] || fail "lintian found errors or warnings"

echo "== dpkg -i"
dpkg -i "$deb" "$symbols" >/dev/null || { echo "FAIL: dpkg -i"; exit 1; }
for file in "${files[@]}"; do
  [ -e "$file" ] || fail "$file was not installed"
done

echo "== Ardour finds both editions in the system's folders"
export HOME="$work/home"
mkdir -p "$HOME"
unset LV2_PATH VST3_PATH
echo 'print("ready")' >"$work/ready.lua"
timeout 120 ardour7-lua "$work/ready.lua" >/dev/null 2>&1
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f -v "$vst3" 2>&1)
grep -q "Found Plugin: Tarnel" <<<"$scan" || fail "Ardour's scanner did not find $vst3: $scan"
cat >"$work/find.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:start(false)
local s = create_session("$work/session", "find", 48000)
local vst3 = ARDOUR.LuaAPI.new_plugin(s, "Tarnel", ARDOUR.PluginType.VST3, "")
local lv2 = ARDOUR.LuaAPI.new_plugin(s, "$uri", ARDOUR.PluginType.LV2, "")
print("vst3 " .. (vst3:isnil() and "missing" or "found"))
print("lv2 " .. (lv2:isnil() and "missing" or "found"))
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.name == "Tarnel" and p.type == ARDOUR.PluginType.VST3 then print("path " .. p.path) end
end
close_session()
LUA
found=$(timeout 300 ardour7-lua "$work/find.lua" 2>&1)
grep -aq "^vst3 found" <<<"$found" || fail "Ardour did not load the VST 3 edition from $vst3"
grep -aq "^lv2 found" <<<"$found" || fail "Ardour did not load the LV2 edition from $lv2"
grep -aq "^path $vst3/" <<<"$found" || fail "Ardour lists the VST 3 edition elsewhere: $found"

echo "== lilv finds the LV2 edition with no LV2_PATH"
lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"
lv2info "$uri" | grep -q "Bundle: *file://$lv2/" || fail "lv2info does not find it in $lv2"

echo "== Qtractor's scanner reads the CLAP edition"
scanned=$(echo "CLAP:$clap" | timeout 60 "$qtractor_scan" 2>&1)
grep -q "^CLAP|Tarnel|2:2|.*|$clap|" <<<"$scanned" || fail "Qtractor's scanner says: $scanned"

echo "== the programs, their manuals and the menu entry"
for program in tarnel-host tarnel; do
  [ "$(command -v $program)" = /usr/bin/$program ] || fail "$program is not /usr/bin's"
  said=$($program --version)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
  [ "$(man -w $program)" = /usr/share/man/man1/$program.1.gz ] || fail "man -w $program"
  warnings=$(LC_ALL=C.UTF-8 man --warnings $program 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $program warns: $warnings"
done
grep -qx 'Exec=tarnel' /usr/share/applications/tarnel.desktop || fail "the menu entry does not start tarnel"

echo "== tarnel plays on a JACK server"
server=tarnel-package-test
JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 \
  >"$work/jackd.log" 2>&1 &
jackd_pid=$!
if timeout 20 jack_wait -w -s "$server" >/dev/null 2>&1; then
  JACK_DEFAULT_SERVER=$server tarnel --no-gui --set Drive=30 >"$work/tarnel.log" 2>&1 &
  tarnel_pid=$!
  for _ in $(seq 50); do
    JACK_DEFAULT_SERVER=$server jack_lsp 2>/dev/null | grep -q '^tarnel:out_r$' && break
    sleep 0.1
  done
  JACK_DEFAULT_SERVER=$server jack_lsp 2>/dev/null | grep -q '^tarnel:out_r$' ||
    fail "tarnel's ports are not on the server: $(cat "$work/tarnel.log")"
  kill "$tarnel_pid"
  wait "$tarnel_pid" || fail "tarnel did not end cleanly on SIGTERM: $(cat "$work/tarnel.log")"
  [ -s "$HOME/.local/state/tarnel/last.state" ] || fail "tarnel saved no state at quit"
else
  fail "jackd did not start: $(cat "$work/jackd.log")"
fi
kill "$jackd_pid"
wait "$jackd_pid" 2>/dev/null
jackd_pid=

echo "== the installed editions sound as the build's"
"$build/tools/host/tarnel-host" gen-guitar "$work/guitar.wav" --seconds 1 >/dev/null
settings=(--set Model=4 --set Drive=60 --set Process=1)
"$build/tools/host/tarnel-host" render "$build/Tarnel.vst3" "$work/guitar.wav" "$work/built.wav" \
  "${settings[@]}" >/dev/null
for edition in "$vst3" "$lv2" "$clap"; do
  rm -f "$work/installed.wav"
  if tarnel-host render "$edition" "$work/guitar.wav" "$work/installed.wav" "${settings[@]}" >/dev/null; then
    cmp -s "$work/built.wav" "$work/installed.wav" || fail "$edition does not sound as the build's"
  else
    fail "tarnel-host could not render through $edition"
  fi
done

echo "== the debug symbols of each stripped binary"
for file in "${files[@]}"; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  case "$file" in /usr/lib/debug/*) continue ;; esac
  readelf -S "$file" | grep -q '\.debug_info' && fail "$file keeps its debug information"
  id=$(readelf -n "$file" | awk '/Build ID:/ { print $3 }')
  debug="/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "no debug symbols for $file"
done

echo "== dpkg -r"
dpkg -r tarnel-dbgsym tarnel >/dev/null || fail "dpkg -r"
for file in "${files[@]}" "$vst3" "$lv2" "$clap"; do
  [ -e "$file" ] && fail "$file is left after dpkg -r"
done
[ "$failures" = 0 ] || exit 1
echo "PASS"
