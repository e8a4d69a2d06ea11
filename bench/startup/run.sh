#!/usr/bin/env bash
# configutil's start-up against a floor measured in the same run: a Qt Widgets window with one
# label (bench_startup_reference), built with the same build type and flags.
#  - start-up: from just before exec until the X server maps the program's window (a watcher on
#    the root window of an Xvfb of the script's own, no window manager);
#  - peak memory: VmHWM of /proc/PID/status read the moment the window is mapped;
#  - beside them, the CPU time of the process's threads until then.
# Both programs are started by the same watcher with the same environment, COUNT times each,
# interleaved (the order alternates every round), after one unmeasured start of each. configutil
# gets a config.ini whose COM1 is countersim on a pseudo-terminal, so it opens the port at its
# first show and no connection-error box comes. Prints the medians and configutil/reference.
#   bench/startup/run.sh [COUNT]      (default 20; uses build/, needs Xvfb)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
COUNT=${1:-20}
cmake --build "$BUILD_DIR" --target configutil countersim bench_startup_reference \
  bench_startup_watch >/dev/null
BIN="$(cd "$BUILD_DIR/bin" && pwd)"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-startup.XXXXXX")
echo "command: bench/startup/run.sh $COUNT  ($(date -u +%F), $(nproc) cores," \
  "$(grep -m1 CMAKE_BUILD_TYPE: "$BUILD_DIR/CMakeCache.txt" | cut -d= -f2))"

PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# An X server of our own; -displayfd says which display it took.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb

LINK="$WORK/adapter"
"$BIN/countersim" --link "$LINK" --no-motion --max-seconds 3600 >/dev/null &
PIDS+=($!)
for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done
[ -e "$LINK" ] || { echo "countersim did not start" >&2; exit 1; }
CONFIG="$WORK/config.ini"

run() {  # name -> appends "name start_us cpu_us hwm_kb rss_kb" to results
  local out
  if [ "$1" = configutil ]; then
    # The same file every start (the program writes its settings back at its end).
    printf '[PORT NAMES]\nCOM1=%s\n' "$LINK" >"$CONFIG"
    out=$("$BIN/bench_startup_watch" "$BIN/configutil" --config "$CONFIG")
    case "$out" in
      *"title=Configuration Utility"*) ;;
      *) echo "configutil's first window is not the main window: $out" >&2; exit 1 ;;
    esac
  else
    out=$("$BIN/bench_startup_watch" "$BIN/bench_startup_reference")
  fi
  echo "$1 $(echo "$out" |
    sed -E 's/.*start_us=([0-9]+) cpu_us=([0-9]+) hwm_kb=([0-9]+) rss_kb=([0-9]+).*/\1 \2 \3 \4/')" \
    >>"$WORK/results"
}

run reference && run configutil && : >"$WORK/results"  # unmeasured: caches warm
for i in $(seq "$COUNT"); do
  if [ $((i % 2)) = 1 ]; then run reference; run configutil; else run configutil; run reference; fi
done

python3 - "$WORK/results" "$COUNT" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def column(name, i):
    return [int(r[i]) for r in rows if r[0] == name]
print("\n%d starts each, interleaved; medians (min..max)" % int(sys.argv[2]))
print("%-12s %24s %26s %10s" % ("", "start to mapped, ms", "peak RSS (VmHWM), KB", "CPU, ms"))
med = {}
for name in ("reference", "configutil"):
    t, c, h = column(name, 1), column(name, 2), column(name, 3)
    med[name] = (statistics.median(t) / 1000, statistics.median(h), statistics.median(c) / 1000)
    print("%-12s %8.1f (%5.1f..%6.1f) %10d (%6d..%6d) %10.1f" % (
        name, med[name][0], min(t) / 1000, max(t) / 1000, med[name][1], min(h), max(h),
        med[name][2]))
startup = med["configutil"][0] / med["reference"][0]
memory = med["configutil"][1] / med["reference"][1]
cpu = med["configutil"][2] / med["reference"][2]
print("\nconfigutil/reference: start-up %.2fx (target <= 1.10: %s), peak RSS %.2fx "
      "(target <= 1.15: %s)" % (startup, "met" if startup <= 1.10 else "NOT met",
                               memory, "met" if memory <= 1.15 else "NOT met"))
print("(CPU time until mapped, all threads: %.2fx; on a busy machine the wall time follows it)"
      % cpu)
PY
