#!/usr/bin/env bash
# Where cmake --install puts each kind of product, for a normal user, with VST3_PATH and its
# kin, for a prefix, for the system option under DESTDIR and for root; that what it installs
# is stripped unless asked not to be; and that the uninstall target removes exactly what the
# install put there. As root the user's cases run as nobody.
set -euo pipefail
cmake_dir="$1"
fixture="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/cmake"
cp "$cmake_dir"/HeddleInstall.cmake "$cmake_dir"/HeddleInstallOne.cmake \
  "$cmake_dir"/HeddleUninstall.cmake "$work/cmake/"
cp -r "$fixture" "$work/src"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$work"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
else
  as_user() { "$@"; }
fi
# A user's environment of the test's own: HOME and nothing that moves the folders.
user() {
  as_user env -u VST3_PATH -u LV2_PATH -u CLAP_PATH -u XDG_DATA_HOME -u DESTDIR \
    HOME="$work/home" "$@"
}
configure() {
  local tree="$1"
  shift
  user cmake -S "$work/src" -B "$work/$tree" -G Ninja -DHEDDLE_CMAKE_DIR="$work/cmake" "$@" \
    >/dev/null
  user cmake --build "$work/$tree" >/dev/null
}
# The products of ROOT in the layout: VST3 LV2 CLAP BIN MAN DATA (DATA holds applications/,
# icons/ and doc/), and whether their binaries still carry debug information (stripped|debug).
expect_layout() {
  local vst3="$1" lv2="$2" clap="$3" bin="$4" man="$5" data="$6" strip="$7"
  local binaries=("$vst3/Fixture.vst3/Contents/x86_64-linux/Fixture.so" "$lv2/Fixture.lv2/Fixture.so"
    "$clap/Fixture.clap" "$bin/fixture-program")
  local file
  for file in "${binaries[@]}" "$lv2/Fixture.lv2/manifest.ttl" "$man/fixture.1" \
    "$data/applications/fixture.desktop" "$data/icons/hicolor/256x256/apps/fixture.png" \
    "$data/doc/fixture/README"; do
    [ -f "$file" ] || fail "${file#"$work"/} was not installed"
  done
  [ -x "$bin/fixture-program" ] || fail "the program is not executable"
  for file in "${binaries[@]}"; do
    [ -f "$file" ] || continue
    if readelf -S "$file" | grep -q '\.debug_info'; then
      [ "$strip" = debug ] || fail "${file#"$work"/} still has its debug information"
    else
      [ "$strip" = stripped ] || fail "${file#"$work"/} lost its debug information"
    fi
  done
}
files_under() { find "$@" -type f 2>/dev/null | sort; }

configure plain
echo "== a user: the folders of their own"
user cmake --install "$work/plain" >/dev/null
home="$work/home"
expect_layout "$home/.vst3" "$home/.lv2" "$home/.clap" "$home/.local/bin" \
  "$home/.local/share/man/man1" "$home/.local/share" stripped

echo "== the uninstall target: what the install put there, and nothing else"
mkdir -p "$home/.vst3/Other.vst3"
touch "$home/.vst3/Other.vst3/keep" "$home/.lv2/Fixture.lv2/a-preset-of-mine.ttl"
chown -R --reference="$work/plain" "$home"
user cmake --build "$work/plain" --target uninstall >/dev/null
left=$(files_under "$home")
expected=$(printf '%s\n' "$home/.lv2/Fixture.lv2/a-preset-of-mine.ttl" "$home/.vst3/Other.vst3/keep")
[ "$left" = "$expected" ] || fail "after uninstall the home holds:"$'\n'"$left"
[ -e "$home/.vst3/Fixture.vst3" ] && fail "the emptied bundle folder Fixture.vst3 is left"
rm -rf "$home"

echo "== a user with VST3_PATH, LV2_PATH, CLAP_PATH and XDG_DATA_HOME: their first folders"
user VST3_PATH="$work/v1:$work/v2" LV2_PATH="$work/l1:$work/l2" CLAP_PATH="$work/c1:$work/c2" \
  XDG_DATA_HOME="$work/data" cmake --install "$work/plain" >/dev/null
expect_layout "$work/v1" "$work/l1" "$work/c1" "$home/.local/bin" "$work/data/man/man1" \
  "$work/data" stripped
[ -e "$work/v1:$work/v2" ] && fail "VST3_PATH was taken as one folder"
user cmake --build "$work/plain" --target uninstall >/dev/null

echo "== a prefix given to cmake --install: the system layout under it"
user cmake --install "$work/plain" --prefix "$work/usr" >/dev/null
expect_layout "$work/usr/lib/vst3" "$work/usr/lib/lv2" "$work/usr/lib/clap" "$work/usr/bin" \
  "$work/usr/share/man/man1" "$work/usr/share" stripped
[ -z "$(files_under "$home")" ] || fail "an install into a prefix wrote into the home"

echo "== the system option, staged in DESTDIR; CLAP into /usr/lib/clap, where its hosts look"
configure system -DFIXTURE_SYSTEM_INSTALL=ON
stage="$work/stage"
user DESTDIR="$stage" cmake --install "$work/system" >/dev/null
expect_layout "$stage/usr/local/lib/vst3" "$stage/usr/local/lib/lv2" "$stage/usr/lib/clap" \
  "$stage/usr/local/bin" "$stage/usr/local/share/man/man1" "$stage/usr/local/share" stripped
user DESTDIR="$stage" cmake --build "$work/system" --target uninstall >/dev/null
[ -z "$(files_under "$stage")" ] || fail "after uninstall the stage holds: $(files_under "$stage")"

echo "== a prefix given when configuring, and the debug information kept"
configure kept -DCMAKE_INSTALL_PREFIX="$work/kept" -DFIXTURE_INSTALL_STRIP=OFF
user cmake --install "$work/kept" >/dev/null
expect_layout "$work/kept/lib/vst3" "$work/kept/lib/lv2" "$work/kept/lib/clap" "$work/kept/bin" \
  "$work/kept/share/man/man1" "$work/kept/share" debug

if [ "$(id -u)" = 0 ]; then
  echo "== root: the system layout under /usr/local, staged in DESTDIR"
  cmake -S "$work/src" -B "$work/root" -G Ninja -DHEDDLE_CMAKE_DIR="$work/cmake" >/dev/null
  cmake --build "$work/root" >/dev/null
  stage="$work/root-stage"
  HOME="$work/root-home" DESTDIR="$stage" cmake --install "$work/root" >/dev/null
  expect_layout "$stage/usr/local/lib/vst3" "$stage/usr/local/lib/lv2" "$stage/usr/lib/clap" \
    "$stage/usr/local/bin" "$stage/usr/local/share/man/man1" "$stage/usr/local/share" stripped
  [ -e "$work/root-home" ] && fail "root's install wrote into root's home"
else
  echo "(root's case needs root; not run)"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS"
