#!/usr/bin/env bash
# A whole host cycle under valgrind: create, state save, state load, process, release.
# Any definitely, indirectly or possibly lost block, or any memory error, fails.
set -u
. "$(dirname "$0")/skip.sh"
host="$1"
bundle="$2"
command -v valgrind >/dev/null || skip "valgrind is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host" gen-guitar "$work/in.wav" --seconds 0.25 >/dev/null || exit 1
check() {
  valgrind -q --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=9 "$host" "$@" \
    >"$work/out.txt" 2>&1
  local rc=$?
  cat "$work/out.txt"
  [ $rc -eq 0 ] || { echo "FAIL: valgrind reported a problem in: $*"; exit 1; }
}
check state save "$bundle" "$work/state.bin" --set Drive=-30 --set Model=5
check render "$bundle" "$work/in.wav" "$work/out.wav" --state "$work/state.bin" --block 64
check state load "$bundle" "$work/state.bin"
echo "PASS"
