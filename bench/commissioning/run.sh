#!/usr/bin/env bash
# Commissioning a vehicle from the shell, against countersim, each figure against its floor:
#  - the speed search over all 13 speeds on a line where nothing answers (counterctl find-baud):
#    time against the sum of the 13 time-outs (each the wire time of the description request
#    and its 40-byte answer at that speed, 8N2, plus 20 ms for the device to turn round);
#  - watch --all of a bus of five devices, one of them silent (unplugged): the time between two
#    polls of one device against the round's floor, max(the 300 ms interval, the requests' and
#    answers' wire time plus the silent device's time-out).
# Both ratios must be <= 1.1.
#   bench/commissioning/run.sh [ROUNDS]     (default 30; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
ROUNDS=${1:-30}
cmake --build "$BUILD_DIR" --target counterctl countersim >/dev/null
BIN="$BUILD_DIR/bin"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-commissioning.XXXXXX")
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
echo "command: bench/commissioning/run.sh $ROUNDS  ($(date -u +%F), $(nproc) cores," \
  "load $(cut -d' ' -f1 /proc/loadavg))"
printf '[MAIN PARAMETERS]\nComPort=0\n' >"$WORK/config.ini"

start_sim() {  # link args...
  local link=$1
  shift
  "$BIN/countersim" --link "$link" --max-seconds 600 "$@" >/dev/null &
  PIDS+=($!)
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
}

# The speed search.
start_sim "$WORK/silent" --silent
started=$(date +%s%N)
"$BIN/counterctl" --config "$WORK/config.ini" --port "$WORK/silent" find-baud >/dev/null 2>&1 || true
ended=$(date +%s%N)
search_ms=$(( (ended - started) / 1000000 ))

# watch --all over five devices, the last one taken off the bus before the rounds begin.
start_sim "$WORK/bus" --no-motion --devices 05,06,07,08,09 --disconnect-on-usr2
"$BIN/counterctl" --config "$WORK/config.ini" --port "$WORK/bus" watch --all --to 0F \
  --count "$ROUNDS" --csv >"$WORK/watch.csv" 2>"$WORK/watch.err" &
WATCH=$!
# The scan of 00..0F first (16 time-outs at most), then the rounds: the device at 09 goes once
# the first round has been written.
for _ in $(seq 200); do [ "$(wc -l <"$WORK/watch.csv")" -ge 6 ] && break; sleep 0.05; done
kill -USR2 "${PIDS[-1]}"
wait "$WATCH" || true

python3 - "$search_ms" "$WORK/watch.csv" <<'PY'
import math, statistics, sys
from datetime import datetime
search_ms = int(sys.argv[1])
rates = [110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200]
def wire(nbytes, rate):
    return nbytes * 11 * 1000.0 / rate  # 8N2: start, 8 data bits, 2 stop bits
floor = sum(math.ceil(wire(44, r)) + 20 for r in rates)
print("speed search, 13 speeds, nothing answering: %d ms; floor (time-outs) %d ms; ratio %.3f "
      "(target <= 1.1: %s)" % (search_ms, floor, search_ms / floor,
                               "met" if search_ms <= 1.1 * floor else "NOT met"))
rows = [l.rstrip("\n").split(",") for l in open(sys.argv[2]) if not l.startswith("time,")]
def t(s):
    return datetime.strptime(s, "%Y-%m-%dT%H:%M:%S.%fZ").timestamp() * 1000
# Rounds after the unplug: the gap between two polls of device 05.
times = [t(r[0]) for r in rows if r[1] == "05"]
silent = [r for r in rows if r[1] == "09" and r[5] == "no_answer"]
gaps = [b - a for a, b in zip(times, times[1:])][-len(silent) + 1:] if len(silent) > 1 else []
answered = 4
# One round: four read-counters requests (4 bytes) and answers (9 bytes) at 19200, and one
# request with the 300 ms answer time-out of the silent device.
round_floor = max(300.0, answered * wire(4 + 9, 19200) + wire(4, 19200) + 300)
if gaps:
    med = statistics.median(gaps)
    print("watch --all, 5 devices (one silent), %d rounds: a device polled every %.1f ms (median); "
          "floor %.1f ms; ratio %.3f (target <= 1.1: %s)" % (
              len(gaps), med, round_floor, med / round_floor,
              "met" if med <= 1.1 * round_floor else "NOT met"))
else:
    print("watch --all: no rounds after the unplug were recorded")
PY
