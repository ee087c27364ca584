#!/usr/bin/env bash
# The LV2 bundle's two libraries: each exports its one entry point, and the plug-in library
# holds no editor code and needs neither X11 nor fonts, so a host can load it without them.
set -u
bundle="$1"
for tool in nm ldd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }
dsp="$bundle/Tarnel.so"
ui="$bundle/Tarnel_ui.so"

exports=$(nm -D --defined-only "$dsp" | awk '{ print $3 }')
[ "$exports" = lv2_descriptor ] || fail "the plug-in library exports: $exports"
exports=$(nm -D --defined-only "$ui" | awk '{ print $3 }')
[ "$exports" = lv2ui_descriptor ] || fail "the editor library exports: $exports"

needed=$(ldd "$dsp")
echo "$needed"
if grep -Ei 'libxcb|freetype|libpng|libjpeg|pixman|libstdc\+\+' <<<"$needed"; then
  fail "the plug-in library needs the libraries above"
fi
grep -q libxcb <<<"$(ldd "$ui")" || fail "the editor library does not reach X11: the check sees nothing"

# The editor side's namespaces, which the editor library does hold.
editor_code='tarnel::editor::|panel::|ui::(native|editorkit)::|raster::|imagecodec::'
[ "$(nm -C "$ui" | grep -cE "$editor_code")" -gt 0 ] || fail "no editor symbols found in $ui"
found=$(nm -C "$dsp" | grep -E "$editor_code" | head)
[ -z "$found" ] || fail "editor code in the plug-in library: $found"
echo "PASS"
