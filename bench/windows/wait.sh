#!/usr/bin/env bash
# Ways of waiting for a serial answer under Wine (bench_wait_win.c), against the plain Win32
# client (bench_client_win.c, exact-length blocking reads), all on one countersim linked as COM1 of
# a prefix of the script's own: ROUNDS rounds of every variant, TRIPS round trips each, the order
# reversed every other round. Prints per variant the median of the runs' medians, the median of
# their p99s, the CPU time per round trip, for the reader threads the hand-over (from the end of
# the reader's read to the answer taken by the writing thread) and the ratio to the plain client.
# Needs only the MinGW C compiler (no Qt); countersim comes from build/ (LINUX_BUILD_DIR).
#   bench/windows/wait.sh [TRIPS [ROUNDS [VARIANT...]]]      (defaults 300, 7, all)
set -euo pipefail
cd "$(dirname "$0")/../.."
TRIPS=${1:-300}
ROUNDS=${2:-7}
shift $(($# < 2 ? $# : 2))
VARIANTS=("$@")
[ ${#VARIANTS[@]} -gt 0 ] || VARIANTS=(sync ovl-wait ovl-msg ovl-pool comm-msg thr-ovl-event
  thr-sync-event thr-sync-post thr-sync-apc thr-any-event thr-any-post thr-any-apc spin)
LINUX_BUILD_DIR=${LINUX_BUILD_DIR:-build}
COUNTERSIM=$LINUX_BUILD_DIR/bin/countersim
[ -x "$COUNTERSIM" ] || { echo "no $COUNTERSIM: build countersim first" >&2; exit 1; }
COUNTERSIM=$(cd "$(dirname "$COUNTERSIM")" && pwd)/countersim

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-wait.XXXXXX")
for name in bench_client_win bench_wait_win; do
  x86_64-w64-mingw32-gcc -O2 -Wall -Wextra -Werror -o "$WORK/$name.exe" \
    "bench/windows/$name.c"
done
# Read counters of the device at address 5 (bench_port_win --request) and its answer's length.
REQUEST=${REQUEST:-11050140}
ANSWER_LENGTH=${ANSWER_LENGTH:-9}

export WINEPREFIX=${WAIT_WINEPREFIX:-$WORK/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=$(dirname "$WINE")/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver64 || command -v wineserver)
PIDS=()
cleanup() {
  "$WINESERVER" --kill >/dev/null 2>&1 || true
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX"
"$WINESERVER" --persistent >/dev/null 2>&1 || true
"$WINE" wineboot --init >/dev/null 2>&1
link=$WINEPREFIX/dosdevices/com1
rm -f "$link"
"$COUNTERSIM" --link "$link" --no-motion --max-seconds 3600 >"$WORK/countersim.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -L "$link" ] && break; sleep 0.05; done
[ -L "$link" ] || { echo "countersim did not link $link" >&2; exit 1; }

echo "command: bench/windows/wait.sh $TRIPS $ROUNDS ${*:-}  ($(date -u '+%F %T'), $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), $("$WINE" --version 2>/dev/null))"
run() {  # variant
  local out
  if [ "$1" = client ]; then
    out=$("$WINE" "$WORK/bench_client_win.exe" COM1 "$TRIPS" "$REQUEST" "$ANSWER_LENGTH" \
      </dev/null | tr -d '\r')
    out="$out cpu_us=-1 hand_us=0"
  else
    out=$("$WINE" "$WORK/bench_wait_win.exe" COM1 "$TRIPS" "$REQUEST" "$ANSWER_LENGTH" "$1" \
      </dev/null | tr -d '\r')
  fi
  case "$out" in
    median_us=*) echo "$1 $(echo "$out" |
      sed -E 's/median_us=([0-9]+) p99_us=([0-9]+) cpu_us=(-?[0-9]+) hand_us=([0-9]+)/\1 \2 \3 \4/')" \
      >>"$WORK/runs" ;;
    *) echo "$1: no figures: $out" >&2; echo "$1 fail" >>"$WORK/runs" ;;
  esac
}
: >"$WORK/runs"
ORDER=(client "${VARIANTS[@]}")
for i in $(seq "$ROUNDS"); do
  if [ $((i % 2)) = 1 ]; then
    for v in "${ORDER[@]}"; do run "$v"; done
  else
    for ((j = ${#ORDER[@]} - 1; j >= 0; j--)); do run "${ORDER[j]}"; done
  fi
done
cp "$WORK/runs" "${WAIT_RUNS_COPY:-/dev/null}" 2>/dev/null || true

python3 - "$WORK/runs" "$ROUNDS" "$TRIPS" "${ORDER[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
rounds, trips, order = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
print("\n%d runs of %d round trips per variant, interleaved" % (rounds, trips))
print("%-15s %10s %12s %9s %10s %9s %8s" % ("variant", "median us", "(range)", "p99 us",
                                             "cpu/trip", "hand-over", "ratio"))
floor = None
for name in order:
    ok = [r for r in rows if r[0] == name and r[1] != "fail"]
    failed = sum(1 for r in rows if r[0] == name and r[1] == "fail")
    if not ok:
        print("%-15s all %d runs failed" % (name, failed))
        continue
    m = [int(r[1]) for r in ok]
    p = [int(r[2]) for r in ok]
    c = [int(r[3]) for r in ok]
    h = [int(r[4]) for r in ok]
    med = statistics.median(m)
    if floor is None:
        floor = med
    cpu = "-" if c[0] < 0 else "%.0f" % statistics.median(c)
    hand = "-" if not any(h) else "%.0f" % statistics.median(h)
    print("%-15s %10.0f %12s %9.0f %10s %9s %7.2fx%s" % (
        name, med, "(%d..%d)" % (min(m), max(m)), statistics.median(p), cpu, hand, med / floor,
        "  (%d runs failed)" % failed if failed else ""))
PY
