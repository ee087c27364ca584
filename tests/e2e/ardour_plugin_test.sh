#!/usr/bin/env bash
# Any plug-in in a real host: Ardour plays a session with it on a track, with every control a
# quarter of the way along its range, saves it, and finds the same values when it opens the
# session again in a new process. BUNDLE is a NAME.vst3 or NAME.lv2 bundle.
set -u
. "$(dirname "$0")/skip.sh"
bundle="$1"
. "$(dirname "$0")/ardour_host.sh"

# The controls' values as one line, to compare before and after.
values='local line = ""
for k = 0, controls - 1 do
  line = line .. string.format(" %.4f", ARDOUR.LuaAPI.get_processor_param(p, k, true))
end
print("values" .. line)'
cat >"$work/save.lua" <<LUA
$engine
local s = create_session("$work/session", "plugin", 48000)
local track = s:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, "$plugin", ARDOUR.PluginType.$format, "")
assert(not p:isnil(), "plug-in not found")
track:add_processor_by_index(p, 0, nil, true)
local plug = p:to_insert():plugin(0)
local controls = 0
for i = 0, plug:parameter_count() - 1 do
  if plug:parameter_is_control(i) and plug:parameter_is_input(i) then
    local _, d = plug:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    ARDOUR.LuaAPI.set_processor_param(p, controls, d[2].lower + (d[2].upper - d[2].lower) / 4)
    controls = controls + 1
  end
end
ARDOUR.LuaAPI.usleep(1000000)
print("controls " .. controls)
$values
s:save_state("", false, false, false, false, false)
close_session()
print("saved")
LUA
saved=$(timeout 300 "$lua" "$work/save.lua" 2>&1)
grep -q "^saved" <<<"$saved" || { echo "$saved"; echo "FAIL: the session was not saved"; exit 1; }
controls=$(sed -n 's/^controls //p' <<<"$saved")
[ "${controls:-0}" -gt 0 ] || { echo "$saved"; echo "FAIL: the host found no controls"; exit 1; }
cat >"$work/load.lua" <<LUA
$engine
local s = load_session("$work/session", "plugin")
local p = s:route_by_name("Track"):nth_plugin(0)
assert(not p:isnil(), "no plug-in on the track")
local controls = $controls
ARDOUR.LuaAPI.usleep(1000000)
$values
close_session()
LUA
before=$(grep "^values" <<<"$saved")
loaded=$(timeout 300 "$lua" "$work/load.lua" 2>&1)
after=$(grep "^values" <<<"$loaded")
echo "saved:    $before"
echo "restored: $after"
[ -n "$after" ] && [ "$after" = "$before" ] || { echo "$loaded"; echo "FAIL: the values were not restored"; exit 1; }
echo "PASS"
