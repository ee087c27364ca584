# Sourced by the Ardour tests: prepares a home of the test's own in which Ardour 7 finds the
# bundle BUNDLE, and sets format (VST3 or LV2), plugin (what ARDOUR.LuaAPI.new_plugin takes:
# the class name, or the LV2 URI), lua (the session tool) and work (removed at exit).
lua=$(command -v ardour7-lua)
scanner=/usr/lib/ardour7/ardour-vst3-scanner
case "$bundle" in
  *.lv2)
    format=LV2
    plugin=$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')
    ;;
  *)
    format=VST3
    plugin=$(basename "$bundle" .vst3)
    ;;
esac
if [ -z "$lua" ] || { [ "$format" = VST3 ] && [ ! -x "$scanner" ]; }; then
  skip "Ardour 7 (Debian package ardour) is not installed"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
echo 'print("ready")' >"$work/ready.lua"
if [ "$format" = LV2 ]; then
  cp -r "$bundle" "$HOME/.lv2/"
  # Ardour finds LV2 plug-ins through lilv, which reads LV2_PATH.
  export LV2_PATH="$HOME/.lv2:/usr/lib/lv2"
  timeout 120 "$lua" "$work/ready.lua" >/dev/null 2>&1
else
  cp -r "$bundle" "$HOME/.vst3/"
  # The host trusts its scan cache only when the cache's whole-second time is not older than
  # the library's, so give the copy a whole-second time.
  touch -d "@$(($(date +%s) - 60))" "$HOME/.vst3/$plugin.vst3/Contents/x86_64-linux/$plugin.so"
  # A first start writes the host's configuration; only then does it read the scanner's cache.
  timeout 120 "$lua" "$work/ready.lua" >/dev/null 2>&1
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$HOME/.vst3/$plugin.vst3" >/dev/null 2>&1
fi
# The session's engine: the dummy backend at 48 kHz.
engine='AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:start(false)'
