#!/usr/bin/env bash
# The libraries of a plug-in's bundles as a host loads them: each exports only its format's
# entry points and brings its own C++ runtime; an LV2 plug-in library holds no editor code
# and needs neither X11 nor fonts, so that a host can load it without them; a CLAP file's one
# export is data.
#
#   libraries_test.sh BUNDLE...    (NAME.vst3, NAME.lv2 or NAME.clap)
set -u
. "$(dirname "$0")/skip.sh"
for tool in nm ldd readelf; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
fail() { echo "FAIL: $*"; exit 1; }
exports() {  # LIBRARY EXPECTED
  local got
  got=$(nm -D --defined-only "$1" | awk '{ print $3 }' | sort | tr '\n' ' ')
  [ "$got" = "$2" ] || fail "$1 exports: $got"
  readelf -d "$1" | grep NEEDED | grep -E 'libstdc\+\+|libgcc_s' &&
    fail "$1 needs the system's C++ runtime"
  echo "$1: $got"
}
# The editor side's namespaces.
editor_code='panel::|ui::(native|editorkit)::|raster::|imagecodec::'
for bundle in "$@"; do
  name=$(basename "$bundle")
  case "$bundle" in
    *.vst3)
      exports "$bundle/Contents/x86_64-linux/${name%.vst3}.so" "GetPluginFactory ModuleEntry ModuleExit "
      ;;
    *.lv2)
      dsp="$bundle/${name%.lv2}.so"
      exports "$dsp" "lv2_descriptor "
      if grep -Ei 'libxcb|freetype|libpng|libjpeg|pixman' <<<"$(ldd "$dsp")"; then
        fail "the plug-in library needs the libraries above"
      fi
      found=$(nm -C "$dsp" | grep -E "$editor_code" | head)
      [ -z "$found" ] || fail "editor code in the plug-in library: $found"
      ui="$bundle/${name%.lv2}_ui.so"
      if [ -e "$ui" ]; then
        exports "$ui" "lv2ui_descriptor "
        grep -q libxcb <<<"$(ldd "$ui")" || fail "the editor library does not reach X11"
        [ "$(nm -C "$ui" | grep -cE "$editor_code")" -gt 0 ] || fail "no editor symbols found in $ui"
      fi
      ;;
    *.clap)
      exports "$bundle" "clap_entry "
      [[ "$(nm -D --defined-only "$bundle" | awk '{ print $2 }')" =~ ^[DR]$ ]] ||
        fail "clap_entry is not a data object"
      ;;
    *) fail "not a bundle: $bundle" ;;
  esac
done
echo "PASS"
