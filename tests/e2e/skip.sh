# Sourced by the shell tests. skip MESSAGE: the test cannot run here, because a tool or server it
# needs is missing; ctest counts it as skipped (77), but under CI=true, where everything is
# installed, it fails.
skip() {
  echo "SKIP: $*"
  if [ "${CI:-}" = true ]; then
    echo "FAIL: CI=true, where nothing a test needs may be missing"
    exit 1
  fi
  exit 77
}
