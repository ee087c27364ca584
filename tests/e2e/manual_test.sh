#!/usr/bin/env bash
# A program's manual and its --help say the same: every command and option one names, the other
# names too; and man renders the page without a warning.
#
#   manual_test.sh PROGRAM PAGE
set -u
. "$(dirname "$0")/skip.sh"
program=$1 page=$2
command -v man >/dev/null || skip "man is not installed (Debian man-db)"
fail() { echo "FAIL: $*"; exit 1; }
words() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
help=$("$program" --help 2>&1 | words)
manual=$(MANWIDTH=200 man -l "$page" 2>/dev/null | words)
[ -n "$help" ] || fail "$program --help names no option"
missing=$(comm -23 <(echo "$help") <(echo "$manual"))
[ -z "$missing" ] || fail "the manual lacks what --help names: $missing"
extra=$(comm -13 <(echo "$help") <(echo "$manual"))
[ -z "$extra" ] || fail "--help lacks what the manual names: $extra"
commands=$("$program" --help 2>&1 | sed -n "s/^ *$(basename "$program") \([a-z][a-z-]*\).*/\1/p" | sort -u)
for c in $commands; do
  MANWIDTH=200 man -l "$page" 2>/dev/null | grep -qE "^ +$c( |$)" || fail "the manual does not describe $c"
done
warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
echo "PASS"
