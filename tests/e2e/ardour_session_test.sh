#!/usr/bin/env bash
# A real host plays a session with the amplifier on a track, saves it, and restores its
# settings when the session is opened again in a new process; there a factory program shows
# its values in the host. BUNDLE is Tarnel.vst3 or Tarnel.lv2; for the LV2 edition the
# restored trim history is checked as well.
set -u
. "$(dirname "$0")/skip.sh"
bundle="$1"
. "$(dirname "$0")/ardour_host.sh"

# Output moves first, then Model and Drive. The LV2 edition's port 8 is its trim flags
# output: Output leaves the fresh flags at the model latch (8), Model keeps them, Drive -30
# sets "drive soft" (1): 9. Replaying the restored values in port order (Model, Drive,
# Output) would also set "drive was soft" (2) through Output's update: 11.
flags_line='print(string.format("flags=%d", ARDOUR.LuaAPI.get_plugin_insert_param(p:to_insert(), 8, true)))'
[ "$format" = LV2 ] || flags_line=""
cat >"$work/save.lua" <<LUA
$engine
local s = create_session("$work/session", "amp", 48000)
local track = s:new_audio_track(2, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, "$plugin", ARDOUR.PluginType.$format, "")
assert(not p:isnil(), "plug-in not found")
track:add_processor_by_index(p, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param(p, 3, -3)
ARDOUR.LuaAPI.usleep(500000)
ARDOUR.LuaAPI.set_processor_param(p, 0, 3)
ARDOUR.LuaAPI.set_processor_param(p, 1, -30)
ARDOUR.LuaAPI.set_processor_param(p, 7, -40)
-- The track has no recording; what the meter sees is the amplifier's own input noise.
ARDOUR.LuaAPI.usleep(1500000)
print(string.format("playing peak=%.1f", track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)))
$flags_line
s:save_state("", false, false, false, false, false)
close_session()
print("saved")
LUA
cat >"$work/load.lua" <<LUA
$engine
local s = load_session("$work/session", "amp")
local track = s:route_by_name("Guitar")
local p = track:nth_plugin(0)
assert(not p:isnil(), "no plug-in on the track")
ARDOUR.LuaAPI.usleep(1500000)
print(string.format("playing peak=%.1f", track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)))
$flags_line
print(string.format("restored model=%.3f drive=%.3f output=%.3f noise=%.3f",
  ARDOUR.LuaAPI.get_processor_param(p, 0, true), ARDOUR.LuaAPI.get_processor_param(p, 1, true),
  ARDOUR.LuaAPI.get_processor_param(p, 3, true), ARDOUR.LuaAPI.get_processor_param(p, 7, true)))
-- A program changes every control while the host processes; it must show the new values.
local plug = p:to_insert():plugin(0)
assert(plug:load_preset(plug:preset_by_label("High Gain")), "no factory program High Gain")
ARDOUR.LuaAPI.usleep(1000000)
print(string.format("program model=%.3f drive=%.3f hpf=%.3f",
  ARDOUR.LuaAPI.get_processor_param(p, 0, true), ARDOUR.LuaAPI.get_processor_param(p, 1, true),
  ARDOUR.LuaAPI.get_processor_param(p, 5, true)))
close_session()
LUA
# Audio ran through the plug-in: its noise reaches the track's meter at a sane level.
playing() {
  local peak
  peak=$(sed -n 's/^playing peak=//p' <<<"$1")
  echo "track peak: $peak dB"
  awk -v p="$peak" 'BEGIN { exit !(p > -80 && p < -10) }' || { echo "$1"; echo "FAIL: $2"; exit 1; }
}
flags() {
  [ "$format" = LV2 ] || return 0
  local f
  f=$(sed -n 's/^flags=//p' <<<"$1")
  echo "trim flags: $f"
  [ "$f" = 9 ] || { echo "$1"; echo "FAIL: $2"; exit 1; }
}
saved=$(timeout 300 "$lua" "$work/save.lua" 2>&1)
grep -q "^saved" <<<"$saved" || { echo "$saved"; echo "FAIL: the session was not saved"; exit 1; }
playing "$saved" "no sound through the plug-in"
flags "$saved" "the edits left other trim flags"
loaded=$(timeout 300 "$lua" "$work/load.lua" 2>&1)
playing "$loaded" "no sound through the restored plug-in"
flags "$loaded" "the trim history was not restored"
line=$(grep "^restored" <<<"$loaded")
echo "$line"
[ "$line" = "restored model=3.000 drive=-30.000 output=-3.000 noise=-40.000" ] || { echo "$loaded"; echo "FAIL"; exit 1; }
line=$(grep "^program" <<<"$loaded")
echo "$line"
[ "$line" = "program model=3.000 drive=43.500 hpf=565.000" ] || { echo "$loaded"; echo "FAIL"; exit 1; }
echo "PASS"
