#!/usr/bin/env bash
# Tarnel.clap is one shared object that exports only the data symbol clap_entry and carries
# its own C++ runtime, so that a host's cannot clash with it.
set -u
file="$1"
for tool in nm ldd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian package binutils or libc-bin)"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
done
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$file" ] || fail "$file is not built"

exports=$(nm -D --defined-only "$file")
echo "$exports"
[ "$(awk '{ print $3 }' <<<"$exports")" = clap_entry ] || fail "$file exports more than clap_entry"
[[ "$(awk '{ print $2 }' <<<"$exports")" =~ ^[DR]$ ]] || fail "clap_entry is not a data object"

needed=$(ldd "$file")
echo "$needed"
if grep -E 'libstdc\+\+|libgcc_s' <<<"$needed"; then
  fail "$file needs the C++ runtime of the host"
fi
grep -q libxcb <<<"$needed" || fail "the editor's X11 library is not linked: the check sees nothing"
echo "PASS"
