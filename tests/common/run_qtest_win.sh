#!/usr/bin/env bash
# Runs a QtTest program under Wine in a private prefix, without a display, and prints its report.
#   run_qtest_win.sh WINE PREFIX TEST_EXE DLL_DIR... [-- test arguments]
set -euo pipefail

WINE=$1
export WINEPREFIX=$2
TEST_EXE=$3
shift 3
dll_dirs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  dll_dirs+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift

unset DISPLAY WAYLAND_DISPLAY
. "$(dirname "$0")/wine_env.sh"
wine_env "${dll_dirs[@]}"

work=$(mktemp -d)
cleanup() {
  "$WINESERVER" --kill >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX"
"$WINESERVER" --kill 2>/dev/null || true
"$WINESERVER" --wait 2>/dev/null || true
"$WINESERVER" --persistent >/dev/null 2>&1
"$WINE" wineboot --init >/dev/null 2>&1

# QtTest's report goes to a file: on a pipe under Wine it is lost.
status=0
"$WINE" "$TEST_EXE" -o "Z:${work//\//\\}\\result.txt,txt" "$@" </dev/null || status=$?
cat "$work/result.txt" 2>/dev/null || echo "no test report" >&2
exit "$status"
