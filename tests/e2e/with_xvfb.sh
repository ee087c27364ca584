#!/usr/bin/env bash
# Runs a command against an X server of its own: Xvfb picks a free display, DISPLAY names it.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (Debian package xvfb)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
# A termination request the server takes just before it sleeps goes unseen until its next timer,
# minutes on: ask again until it ends, and kill it after five seconds.
stop() {
  for _ in $(seq 100); do
    kill "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n1 "$work/display")" "$@"
