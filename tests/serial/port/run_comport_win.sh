#!/usr/bin/env bash
# Runs tst_comport_win.exe under Wine against countersim: four simulated devices on
# pseudo-terminals, linked as COM1 (answers at once), COM2 (answers 300 ms late), COM3 (closes its
# pseudo-terminal after the first answer) and COM4 (killed when the test asks, by creating the file
# named in COMPORT_TEST_KILL_REQUEST) of a private Wine prefix.
#   run_comport_win.sh WINE PREFIX COUNTERSIM TEST_EXE DLL_DIR... [-- test arguments]
set -euo pipefail

WINE=$1
export WINEPREFIX=$2
COUNTERSIM=$3
TEST_EXE=$4
shift 4
dll_dirs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  dll_dirs+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift

unset DISPLAY WAYLAND_DISPLAY
. "$(dirname "$0")/../../common/wine_env.sh"
wine_env "${dll_dirs[@]}"

work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${sims[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  "$WINESERVER" --kill >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX"
"$WINESERVER" --kill 2>/dev/null || true
"$WINESERVER" --wait 2>/dev/null || true
# Its dump of leftover objects at the end is no test output.
"$WINESERVER" --persistent >/dev/null 2>&1
"$WINE" wineboot --init >/dev/null 2>&1

start_sim() {  # name, options...
  local link=$WINEPREFIX/dosdevices/$1
  shift
  rm -f "$link"
  "$COUNTERSIM" --link "$link" "$@" >"$work/$(basename "$link").out" 2>&1 </dev/null &
  sims+=($!)
  for _ in $(seq 100); do
    [ -L "$link" ] && return 0
    sleep 0.05
  done
  echo "countersim did not link $link" >&2
  cat "$work/$(basename "$link").out" >&2
  return 1
}
start_sim com1
start_sim com2 --late 300
start_sim com3 --vanish-after 1
start_sim com4

kill_request=$work/kill-com4
COMPORT_TEST_PORT=COM1 COMPORT_TEST_LATE_PORT=COM2 COMPORT_TEST_VANISH_PORT=COM3 \
  COMPORT_TEST_KILL_PORT=COM4 COMPORT_TEST_KILL_REQUEST="Z:${kill_request//\//\\}" \
  "$WINE" "$TEST_EXE" -o "Z:${work//\//\\}\\result.txt,txt" "$@" </dev/null &
test_pid=$!
while kill -0 "$test_pid" 2>/dev/null; do
  if [ -e "$kill_request" ]; then
    kill -KILL "${sims[3]}" 2>/dev/null || true
    wait "${sims[3]}" 2>/dev/null || true
    rm -f "$kill_request"
  fi
  sleep 0.05
done
# QtTest's report goes to a file: on a pipe under Wine it is lost.
status=0
wait "$test_pid" || status=$?
cat "$work/result.txt" 2>/dev/null || echo "no test report" >&2
exit "$status"
