#!/usr/bin/env bash
# The end of the session through Qt's Windows platform plugin, under Wine: sessionend_window_win
# shows its window on an Xvfb of the script's own, `wineboot --end-session` asks and tells every
# window of the prefix (WM_QUERYENDSESSION, WM_ENDSESSION), and the program must have gone through
# its own ending (the file it writes then says SIGTERM) while the message was handled: Qt alone
# only emits aboutToQuit and asks its loop to quit there, which Windows does not wait for. Wine
# lets the process run on a moment and then ends it itself (exit code 0, whatever main returned),
# so the exit code is shown, not checked.
# Exit 77 (skipped) without Xvfb: Wine without a display shows no windows to tell.
#   run_sessionend_win.sh WINE PREFIX PROGRAM DLL_DIR...
set -euo pipefail

WINE=$1
export WINEPREFIX=$2
PROGRAM=$3
shift 3
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }

. "$(dirname "$0")/../common/wine_env.sh"
wine_env "$@"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$WINESERVER" --kill >/dev/null 2>&1 || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$WINEPREFIX"
"$WINESERVER" --kill 2>/dev/null || true
"$WINESERVER" --wait 2>/dev/null || true
"$WINESERVER" --persistent >/dev/null 2>&1
"$WINE" wineboot --init >/dev/null 2>&1

"$WINE" "$PROGRAM" "Z:${work//\//\\}\\ended.txt" >"$work/out" 2>&1 </dev/null &
app=$!
for _ in $(seq 300); do grep -q shown "$work/out" && break; sleep 0.1; done
grep -q shown "$work/out" || { echo "the window did not come"; cat "$work/out"; exit 1; }

"$WINE" wineboot --end-session >/dev/null 2>&1
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  echo "FAIL: the program still runs after the end of the session"
  exit 1
fi
status=0
wait "$app" || status=$?
ended=$(cat "$work/ended.txt" 2>/dev/null || echo "(no file)")
echo "exit code $status, ending: $ended; the program said: $(tr '\n' ';' <"$work/out")"
[ "$ended" = SIGTERM ] || { echo "FAIL: the program's own ending did not run"; exit 1; }
echo "PASS"
