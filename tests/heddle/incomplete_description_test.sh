#!/usr/bin/env bash
# A description without a vendor is a build error that names the missing field.
set -u
compiler="$1" source_dir="$2"
out=$("$compiler" -std=c++20 -fsyntax-only -I "$source_dir/src" \
  "$source_dir/tests/heddle/incomplete_description.cpp" 2>&1)
status=$?
echo "$out"
[ "$status" -ne 0 ] || { echo "FAIL: the incomplete description compiled"; exit 1; }
grep -q "VendorIsEmpty" <<<"$out" || { echo "FAIL: the error does not name the vendor"; exit 1; }
echo "PASS"
